// Reading and writing files as bytes and as lines. Every write replaces its file
// atomically: the bytes go to a temporary file beside it, which is then renamed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lines.h"
#include "engine/text.h"
#include "engine/utf8.h"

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
  bytes = TextBeforeCtrlZ(bytes);
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Line line = LineAt(bytes, pos);
    if (line.text.size() > kMaxLineBytes) return ReadStatus::LineTooLong;
    if (count >= maxLines) return ReadStatus::TooManyLines;
    ++count;
    // Cut to 255 bytes, never inside a UTF-8 character: a UTF-8 list saved back stays UTF-8.
    fn(line.text.size() <= kMaxText ? line.text : CutUtf8(line.text, kMaxText));
    pos += line.Length();
  }
  return ReadStatus::Ok;
}

// What tells one state of a file on disk from another: a write by any program changes
// the modification time or the size, a replace by rename the inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the file path names (through links); nullopt when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The whole file for reading as lines: Missing when it does not exist, Unreadable when it
// is no regular file or cannot be read. identity, when given, receives the identity of
// the file as it was read.
ReadStatus ReadTextFile(const std::string& path, std::string& bytes,
                        FileIdentity* identity = nullptr);

// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
std::string JoinLines(const std::vector<std::string_view>& lines);

// Why a write failed: the system's error number, as errno has it.
struct WriteError {
  int code = 0;
  // The system's words for it ("No space left on device"); empty when nothing failed.
  std::string Reason() const;
};
// WriteError::code for a target that is there but no regular file nor folder (a FIFO, a
// device, a socket), which a write must not replace: "Not a regular file".
inline constexpr int kNotRegularFile = -1;

// Replace the file with these bytes. They go to a temporary of a short, fixed-length name
// beside the file, which is renamed over it, so a name as long as the file system takes
// can still be saved. Through a symbolic link the file it points to is replaced and the
// link stays; a dangling link is not replaced (ENOENT). A file with several hard links is
// written in place after a backup copy, so the links stay one file; a failure puts the
// old bytes back. Refused (EACCES) when the file exists and its user could not open it for
// writing; for root, whom access() never refuses, when it has no write bit at all.
// False, the old file whole and error set on failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, WriteError* error = nullptr);
bool WriteLines(const std::string& path, const std::vector<std::string>& lines,
                WriteError* error = nullptr);
// Whether WriteFileAtomic would be refused for path, told without writing: false and error
// set for a directory, a dangling link or loop, a file its user could not write, a name too
// long, or a folder that is missing or takes no new file. A fault of the disk itself shows
// only when writing. Commands ask before their user edits what they will write.
bool CanWriteFile(const std::string& path, WriteError* error = nullptr);

bool FileExists(const std::string& path);  // a regular file (or a link to one)

// The names of the temporaries a write makes: the prefix and six letters or digits. A
// backup copy of a hard-linked file uses kBackupPrefix instead; it is the only whole copy
// while its file is rewritten, so it is never taken for a left-over.
inline constexpr std::string_view kTemporaryPrefix = ".numoria-";
inline constexpr std::string_view kBackupPrefix = ".numoria~";
bool IsWriteTemporary(std::string_view name);
// A hard-linked file whose rewrite in place was cut short (a kill, or a failure that could
// not put the old bytes back): it may be half old, half new, and backup (".numoria~XXXXXX."
// and its name, beside it) holds its bytes from before. A later whole write of the file
// removes the backup.
struct InterruptedRewrite {
  std::string file;    // its name in dir
  std::string backup;  // the backup's name in dir
};
// Removes the write temporaries in dir (not following links) that a kill during a save
// left; the caller makes sure no other copy of the program is writing there. Returns how
// many were removed. interrupted, when given, receives the cut rewrites of files in dir
// (sorted by file), found in the same pass.
std::size_t RemoveLeftoverTemporaries(const std::string& dir,
                                      std::vector<InterruptedRewrite>* interrupted = nullptr);

// Fault-injection seam for tests: called before each step of a write; returning true
// makes that step fail as the disk would (EIO). A hard-linked file's write runs
// CreateTemp (its backup), Backup, Write and Flush, and Restore after a failure.
enum class WriteStep { CreateTemp, Write, Flush, Rename, Backup, Restore };
using WriteFaultHook = std::function<bool(const std::string& path, WriteStep step)>;
void SetWriteFaultHook(WriteFaultHook hook);  // empty hook: no faults

}  // namespace engine
