// Reading and writing files as bytes and as lines. Every write replaces its file
// atomically: the bytes go to a temporary file beside it, which is then renamed over it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace engine {

inline constexpr std::size_t kMaxLineBytes = 4096;  // a longer line fails the read
inline constexpr std::size_t kMaxListEntries = 16368;

enum class ReadStatus { Ok, Missing, Unreadable, LineTooLong, TooManyLines };

struct LinesResult {
  ReadStatus status = ReadStatus::Ok;
  std::vector<std::string> lines;  // the lines read before any failure
  bool ok() const { return status == ReadStatus::Ok; }
};

// Splits bytes into lines: CR LF, a lone CR and a lone LF each end a line; a Ctrl-Z (0x1A)
// ends the text; a line keeps its first 255 bytes. A final line without a line end counts;
// a line end at the very end opens no further line. Fails on a line longer than
// kMaxLineBytes or on more than maxLines lines.
LinesResult SplitLines(std::string_view bytes, std::size_t maxLines = kMaxListEntries);
LinesResult ReadLines(const std::string& path, std::size_t maxLines = kMaxListEntries);

// The lines SplitLines makes, each passed to fn(std::string_view) as a view into bytes
// (already cut), and its status; fn sees the lines before a failure, as SplitLines keeps
// them. For readers that need no copy of the lines.
template <class Fn>
ReadStatus ForEachLine(std::string_view bytes, std::size_t maxLines, Fn&& fn) {
  const std::size_t eof = bytes.find('\x1A');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t end = pos;
    while (end < n && data[end] != '\r' && data[end] != '\n') ++end;
    if (end - pos > kMaxLineBytes) return ReadStatus::LineTooLong;
    if (count >= maxLines) return ReadStatus::TooManyLines;
    ++count;
    fn(std::string_view(data + pos, end - pos < kMaxText ? end - pos : kMaxText));
    if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n')
      pos = end + 2;
    else
      pos = end + 1;
  }
  return ReadStatus::Ok;
}

// The whole file for reading as lines: Missing when it does not exist, Unreadable when it
// is no regular file or cannot be read.
ReadStatus ReadTextFile(const std::string& path, std::string& bytes);

// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Replace the file with these bytes atomically. False (and the old file whole) on failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);

bool FileExists(const std::string& path);  // a regular file (or a link to one)

// Fault-injection seam for tests: called before each step of an atomic write; returning
// true makes that step fail as the disk would.
enum class WriteStep { CreateTemp, Write, Flush, Rename };
using WriteFaultHook = std::function<bool(const std::string& path, WriteStep step)>;
void SetWriteFaultHook(WriteFaultHook hook);  // empty hook: no faults

}  // namespace engine
