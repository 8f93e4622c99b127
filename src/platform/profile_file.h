// Sections-and-keys settings file, read and written key by key. Sections and keys are
// found ignoring letter case; keys are written literally ("Last Table=simple.tab"); all
// other lines of the file stay as they were. Names are used up to 127 bytes, values up to
// 255 characters (bytes, unless the value is UTF-8). Each write replaces the file atomically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal, or "0x" hex; not a number or missing gives defaultValue.
  std::int32_t ReadInteger(const std::string& section, const std::string& key,
                           std::int32_t defaultValue) const;
  // False when the file could not be written (the old file is then whole).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string path_;
};

// <executable's complete base name>.INI in configFolder ("numoria.INI" for .../numoria).
std::string settingsFilePathIn(const std::string& configFolder, std::string_view executable);
// The settings file of this executable in the user's configuration folder (configFolder in
// user_folders.h, from the environment's bytes; QStandardPaths' ~/.qttest/config in Qt's
// test mode).
std::string settingsFilePath();
// The directory of the running executable, ending without "/".
std::string programDirectory();
// Qt keeps its own settings (the file dialog's history and sizes) under the configuration
// folder it decodes from the environment. Where that folder's name is not UTF-8, the decoded
// name is another folder, which Qt would make beside the real one: there Qt's settings are
// not kept. Before any file dialog.
void placeQtSettings();

}  // namespace platform
