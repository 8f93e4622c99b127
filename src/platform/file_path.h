// A file name as the file system stores it: bytes, not text. Text typed by the user becomes a
// path only through fromUserText and a path becomes text only through displayName, so a path
// never meets the Latin-1 converter of the 8-bit tables and text never skips the file name one.
#pragma once

#include <QString>
#include <compare>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class FilePath {
 public:
  FilePath() = default;

  // The bytes as they are; nothing is checked or converted.
  static FilePath fromBytes(std::string bytes);
  static FilePath fromStd(const std::filesystem::path& path);
  // A name the user typed or chose in a dialog, encoded as file names are (QFile::encodeName).
  static FilePath fromUserText(const QString& name);

  const std::string& bytes() const { return bytes_; }
  std::filesystem::path toStd() const { return std::filesystem::path(bytes_); }
  // For showing only (QFile::decodeName): bytes that are not valid in the file name encoding
  // show as replacement characters, so the text may not lead back to the file.
  QString displayName() const;
  // True when displayName() encodes back to the same bytes, so Qt's file classes, which take
  // names as QString, reach this very file.
  bool survivesQt() const;

  bool isEmpty() const { return bytes_.empty(); }
  // The last component ("dir/a.tab" gives "a.tab"); the whole path when it has no "/".
  FilePath fileName() const;
  // Everything before the last "/" ("" when there is none, "/" for a file at the root).
  FilePath directory() const;
  // The path with its extension (from the last "." of the file name on) replaced by
  // newExtension, which starts with "."; an empty one removes it.
  FilePath withExtension(std::string_view newExtension) const;
  // dir / name, with one "/" between them.
  FilePath operator/(const FilePath& name) const;

  friend bool operator==(const FilePath&, const FilePath&) = default;
  friend std::strong_ordering operator<=>(const FilePath&, const FilePath&) = default;

 private:
  explicit FilePath(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

// A message the engine built around a file name ("Cannot open file <name>"): its own words
// are ASCII, so the whole is decoded as a file name and the name shows as it is stored.
QString fileMessageText(std::string_view message);

}  // namespace platform
