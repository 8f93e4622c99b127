#include "platform/profile_file.h"

#include <QSettings>
#include <QStandardPaths>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/lines.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "platform/file_path.h"
#include "platform/program_location.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

constexpr std::size_t kMaxName = 127;
constexpr std::size_t kMaxValue = 255;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Cut(std::string_view s, std::size_t limit) {
  return s.substr(0, limit);
}

// A value is kept to 255 characters. A UTF-8 value (a file name in a folder named beyond
// ASCII) counts its characters, not its bytes: a path cut at 255 bytes names no file.
std::string_view CutValue(std::string_view s) {
  if (s.size() <= kMaxValue || !engine::IsValidUtf8(s)) return Cut(s, kMaxValue);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters++ == kMaxValue) return s.substr(0, i);
  }
  return s;
}

// Names as the file uses them: trimmed, cut, compared ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  return engine::AsciiEqualIgnoringCase(Cut(Trim(a), kMaxName), Cut(Trim(b), kMaxName));
}

using engine::Line;

// The section name of a "[name]" line.
std::optional<std::string_view> SectionOf(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t close = text.find(']');
  return Trim(close == std::string_view::npos ? text : text.substr(0, close));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))};
}

// Where a key lives in the file, or where it would go.
struct Place {
  std::optional<std::size_t> section;  // line of the first matching "[section]"
  std::optional<std::size_t> key;      // line of the key in it
  std::size_t lastKeyLine = 0;         // last key line of that section (or its header)
};

Place Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Place place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionOf(lines[i].text)) {
      if (place.section) break;  // the section ended
      if (SameName(*name, section)) {
        place.section = i;
        place.lastKeyLine = i;
      }
      continue;
    }
    if (!place.section) continue;
    if (auto entry = KeyOf(lines[i].text)) {
      place.lastKeyLine = i;
      if (!place.key && SameName(entry->key, key)) place.key = i;
    }
  }
  return place;
}

std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key) {
  const std::optional<std::string> bytes = engine::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  const std::vector<Line> lines = engine::LinesOf(*bytes);
  const Place place = Find(lines, section, key);
  if (!place.key) return std::nullopt;
  return std::string(CutValue(KeyOf(lines[*place.key].text)->value));
}

std::optional<std::int32_t> ParseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (base == 16) {
    // Hex gives the 32-bit pattern, so "0xFFFFFFFF" is -1.
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    const auto value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return value;
  }
  if (negative) {
    if (magnitude > 2147483648ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  if (auto value = ReadValue(path_, section, key)) return *value;
  return std::string(CutValue(defaultValue));
}

std::int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key,
                                      std::int32_t defaultValue) const {
  const std::optional<std::string> value = ReadValue(path_, section, key);
  if (!value) return defaultValue;
  return ParseInteger(*value).value_or(defaultValue);
}

bool ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  // A line break would split the entry into lines of its own and corrupt the file.
  if (Trim(section).empty() || Trim(key).empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value))
    return false;
  const std::string sectionName(Cut(section, kMaxName));
  const std::string keyLine = std::string(Cut(key, kMaxName)) + "=" + std::string(CutValue(value));

  std::error_code error;
  const std::filesystem::path target(path_);
  std::optional<std::string> read = engine::ReadFileBytes(path_);
  // A file that is there but cannot be read would be replaced by this one key alone.
  if (!read && std::filesystem::symlink_status(target, error).type() !=
                   std::filesystem::file_type::not_found)
    return false;
  const std::string old = read ? std::move(*read) : std::string();
  const std::vector<Line> lines = engine::LinesOf(old);
  std::string_view eol = "\n";
  for (const Line& line : lines)
    if (!line.end.empty()) {
      eol = line.end;
      break;
    }

  const Place place = Find(lines, section, key);
  std::string out;
  out.reserve(old.size() + keyLine.size() + sectionName.size() + 8);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (place.key && i == *place.key) {
      out += keyLine;
      out += line.end;
      continue;
    }
    out += line.text;
    if (place.section && !place.key && i == place.lastKeyLine) {
      // A last line without a line end stays the last one without: the new line takes its place.
      out += line.end.empty() ? eol : line.end;
      out += keyLine;
      if (!line.end.empty()) out += eol;
      continue;
    }
    out += line.end;
  }
  if (!place.section) {
    if (!lines.empty()) {
      if (lines.back().end.empty()) out += eol;
      if (!Trim(lines.back().text).empty()) out += eol;
    }
    out += "[";
    out += sectionName;
    out += "]";
    out += eol;
    out += keyLine;
    out += eol;
  }

  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  return engine::WriteFileAtomic(path_, out);
}

std::string settingsFilePathIn(const std::string& configFolder, std::string_view executable) {
  return engine::JoinPath(configFolder, completeBaseName(engine::NamePart(executable)) + ".INI");
}

std::string settingsFilePath() {
  // The tests' own folder, under ~/.qttest.
  const std::string folder =
      QStandardPaths::isTestModeEnabled()
          ? FilePath::fromUserText(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation))
                .bytes()
          : configFolder(currentUserEnvironment());
  return settingsFilePathIn(folder, executableFilePath());
}

std::string programDirectory() {
  return executableDirectory();
}

void placeQtSettings() {
  if (QStandardPaths::isTestModeEnabled()) return;  // the tests' own folders, which Qt names
  if (engine::IsValidUtf8(configFolder(currentUserEnvironment()))) return;
  // No folder can be made under a device: the settings are not written at all.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace platform
