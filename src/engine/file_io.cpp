#include "engine/file_io.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/file_names.h"
#include "engine/text.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

WriteFaultHook& FaultHook() {
  static WriteFaultHook hook;
  return hook;
}

bool Faulted(const std::string& path, WriteStep step) {
  const WriteFaultHook& hook = FaultHook();
  return hook && hook(path, step);
}

// The mode a newly created file gets: 0666 less the umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) {
  FaultHook() = std::move(hook);
}

LinesResult SplitLines(std::string_view bytes, std::size_t maxLines) {
  LinesResult r;
  // Room for the lines at once: a guess from the line feeds, which nearly every file has.
  const std::string_view text = TextBeforeCtrlZ(bytes);
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  r.lines.reserve(std::min(feeds + 1, maxLines));
  r.status =
      ForEachLine(bytes, maxLines, [&](std::string_view line) { r.lines.emplace_back(line); });
  return r;
}

namespace {

FileIdentity IdentityFrom(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::int64_t>(st.st_size);
  id.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return id;
}

// The rest of the file from fd's position, read straight into out (no copy through a
// buffer); expected: the size the file should have. False (errno set) on a read error.
bool ReadAll(int fd, std::string& out, std::size_t expected) {
  std::size_t filled = 0;
  // One byte more than expected, so a single read usually ends it and the next sees the end.
  out.resize(expected + 1);
  for (;;) {
    if (filled == out.size()) out.resize(2 * out.size());
    const ssize_t got = ::read(fd, out.data() + filled, out.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      out.resize(filled);
      return false;
    }
    if (got == 0) {
      out.resize(filled);
      return true;
    }
    filled += static_cast<std::size_t>(got);
  }
}

// Regular files only: a pipe would block the open or the read, a device might never end.
// Non-blocking, so that opening a pipe without a writer returns at once; a regular file's
// reads ignore the flag.
std::optional<std::string> ReadBytes(const std::string& path, FileIdentity* identity) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  const bool read = ReadAll(fd, out, static_cast<std::size_t>(st.st_size));
  ::close(fd);
  if (!read) return std::nullopt;
  // Taken before the read, so a write that ran meanwhile shows as a change.
  if (identity) *identity = IdentityFrom(st);
  return out;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
  return ReadBytes(path, nullptr);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

ReadStatus ReadTextFile(const std::string& path, std::string& bytes, FileIdentity* identity) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return ReadStatus::Missing;
  // Regular files only: a pipe or a device could block the read or never end.
  std::optional<std::string> read;
  if (fs::is_regular_file(st)) read = ReadBytes(path, identity);
  if (!read) return ReadStatus::Unreadable;
  bytes = std::move(*read);
  return ReadStatus::Ok;
}

LinesResult ReadLines(const std::string& path, std::size_t maxLines) {
  std::string bytes;
  LinesResult r;
  r.status = ReadTextFile(path, bytes);
  if (r.ok()) r = SplitLines(bytes, maxLines);
  return r;
}

namespace {

template <typename Line>
std::string JoinLinesOf(const std::vector<Line>& lines) {
  std::size_t total = 0;
  for (const Line& l : lines) total += l.size() + 2;
  // Sized once and filled in place: a list of 16,368 lines is saved often.
  std::string out(total, '\0');
  char* at = out.data();
  for (const Line& l : lines) {
    at = std::copy_n(l.data(), l.size(), at);
    *at++ = '\r';
    *at++ = '\n';
  }
  return out;
}

}  // namespace

std::string JoinLines(const std::vector<std::string>& lines) {
  return JoinLinesOf(lines);
}

std::string JoinLines(const std::vector<std::string_view>& lines) {
  return JoinLinesOf(lines);
}

std::string WriteError::Reason() const {
  if (code == kNotRegularFile) return "Not a regular file";
  return code == 0 ? std::string() : std::generic_category().message(code);
}

namespace {

bool Fail(WriteError* error, int code) {
  if (error) error->code = code;
  return false;
}

// A step that fails with errno, or with EIO when the fault hook fails it.
struct Steps {
  const std::string& path;
  WriteError* error;
  bool Faulted(WriteStep step) const {
    if (!engine::Faulted(path, step)) return false;
    errno = EIO;
    return true;
  }
  bool Fail() const { return engine::Fail(error, errno != 0 ? errno : EIO); }
};

// The file that path names once its symbolic links are followed; 0, or the errno that
// stops the write (ENOENT for a dangling link, ELOOP for a loop).
int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      // A name that is not there yet is a new file; the link's end is not made.
      return hops == 0 ? 0 : errno;
    }
    if (!S_ISLNK(st.st_mode)) return 0;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    link.resize(static_cast<std::size_t>(n));
    if (link.empty() || link.front() != '/') link.insert(0, DirPart(target));
    target = std::move(link);
  }
  return ELOOP;
}

// 0 when the file's user could open it for writing, else the errno that says why not.
int WriteRefusal(const std::string& target, const struct stat& st) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0) return EACCES;
  return 0;
}

std::string TempPattern(const std::string& target, std::string_view prefix) {
  const std::string dir = DirPart(target);
  return JoinPath(dir.empty() ? std::string(".") : dir, std::string(prefix) + "XXXXXX");
}

// The rename is only durable once the directory is on disk too.
void SyncDirectory(const std::string& target) {
  const std::string dir = DirPart(target);
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAt0(int fd, std::string_view bytes) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool ReplaceByRename(const Steps& steps, const std::string& target, const struct stat* old,
                     std::string_view bytes) {
  std::string tempName = TempPattern(target, kTemporaryPrefix);
  if (steps.Faulted(WriteStep::CreateTemp)) return steps.Fail();
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) return steps.Fail();
  auto fail = [&]() {
    const int code = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tempName.c_str());
    errno = code;
    return steps.Fail();
  };
  ::fchmod(fd, old ? (old->st_mode & 07777) : NewFileMode());
  // Root replacing another user's file gives it back to that user; for others this is
  // a no-op or not allowed, and either way harmless.
  if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
  }
  if (steps.Faulted(WriteStep::Write) || !WriteAll(fd, bytes)) return fail();
  if (steps.Faulted(WriteStep::Flush) || ::fsync(fd) != 0) return fail();
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail();
  if (steps.Faulted(WriteStep::Rename) || ::rename(tempName.c_str(), target.c_str()) != 0)
    return fail();
  SyncDirectory(target);
  return true;
}

// Calls fn(path, name) for each regular file in dir, links not followed.
template <class Fn>
void ForEachFileIn(const std::string& dir, Fn fn) {
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeEc;
    if (fs::is_regular_file(it->symlink_status(typeEc)) && !typeEc)
      fn(it->path(), it->path().filename().string());
  }
}

// ".numoria~XXXXXX.<name>": a backup of name, which a start after a kill can name.
std::optional<std::string_view> BackedUpName(std::string_view backup) {
  constexpr std::size_t kHead = kBackupPrefix.size() + 6;
  if (backup.size() <= kHead + 1 || !backup.starts_with(kBackupPrefix) || backup[kHead] != '.')
    return std::nullopt;
  return backup.substr(kHead + 1);
}

// The backups of target's name beside it but keep, which a write that could not put the old
// bytes back left: the file is whole again.
void RemoveOtherBackups(const std::string& target, const std::string& keep) {
  const std::string name = NamePart(target);
  ForEachFileIn(DirPart(target), [&](const fs::path& path, const std::string& entry) {
    if (BackedUpName(entry) == std::string_view(name) && path.string() != keep)
      ::unlink(path.c_str());
  });
}

// A rename would split the hard links into two files: write the file itself, with a
// backup beside it for as long as its bytes are half old, half new. The backup's name ends
// with the file's, so a start after a kill in the middle can say which file it was.
bool RewriteInPlace(const Steps& steps, const std::string& target, std::string_view bytes) {
  std::optional<std::string> old = ReadFileBytes(target);
  if (!old) return steps.Fail();
  std::string backupName = TempPattern(target, kBackupPrefix);
  const std::string suffix = "." + NamePart(target);
  const bool named = kBackupPrefix.size() + 6 + suffix.size() <= NAME_MAX;
  if (named) backupName += suffix;
  if (steps.Faulted(WriteStep::CreateTemp)) return steps.Fail();
  int backup = named ? ::mkstemps(backupName.data(), static_cast<int>(suffix.size()))
                     : ::mkstemp(backupName.data());
  if (backup < 0) return steps.Fail();
  const bool backedUp =
      !steps.Faulted(WriteStep::Backup) && WriteAll(backup, *old) && ::fsync(backup) == 0;
  int code = errno;
  ::close(backup);
  if (!backedUp) {
    ::unlink(backupName.c_str());
    errno = code;
    return steps.Fail();
  }
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    ::unlink(backupName.c_str());
    errno = code;
    return steps.Fail();
  }
  bool written = !steps.Faulted(WriteStep::Write) && WriteAt0(fd, bytes);
  written = written && !steps.Faulted(WriteStep::Flush) && ::fsync(fd) == 0;
  code = errno;
  bool whole = written;
  if (!written)
    whole = !steps.Faulted(WriteStep::Restore) && WriteAt0(fd, *old) && ::fsync(fd) == 0;
  if (::close(fd) != 0 && written) {
    code = errno;
    written = false;
  }
  // A file that could not be put back keeps its backup, the only whole copy.
  if (whole) ::unlink(backupName.c_str());
  if (written) {
    RemoveOtherBackups(target, backupName);
    return true;
  }
  errno = code;
  return steps.Fail();
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, WriteError* error) {
  if (error) *error = WriteError{};
  const Steps steps{path, error};
  std::string target;
  if (int code = FollowLinks(path, target)) return Fail(error, code);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return Fail(error, EISDIR);
    // A FIFO or a device (a link to /dev/null) is no file of words to replace.
    if (!S_ISREG(old.st_mode)) return Fail(error, kNotRegularFile);
    if (int code = WriteRefusal(target, old)) return Fail(error, code);
  }
  errno = 0;
  if (exists && S_ISREG(old.st_mode) && old.st_nlink > 1)
    return RewriteInPlace(steps, target, bytes);
  return ReplaceByRename(steps, target, exists ? &old : nullptr, bytes);
}

bool CanWriteFile(const std::string& path, WriteError* error) {
  if (error) *error = WriteError{};
  std::string target;
  if (int code = FollowLinks(path, target)) return Fail(error, code);
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return Fail(error, EISDIR);
    if (!S_ISREG(old.st_mode)) return Fail(error, kNotRegularFile);
    if (int code = WriteRefusal(target, old)) return Fail(error, code);
  } else if (errno != ENOENT) {
    return Fail(error, errno);
  }
  // The new file, or the temporary that replaces the old one, is made in the folder.
  const std::string dir = DirPart(target);
  if (::faccessat(AT_FDCWD, dir.empty() ? "." : dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return Fail(error, errno);
  return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, WriteError* error) {
  return WriteFileAtomic(path, JoinLines(lines), error);
}

bool IsWriteTemporary(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix))
    return false;
  for (char c : name.substr(kTemporaryPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::size_t RemoveLeftoverTemporaries(const std::string& dir,
                                      std::vector<InterruptedRewrite>* interrupted) {
  std::size_t removed = 0;
  ForEachFileIn(dir, [&](const fs::path& path, const std::string& entry) {
    if (IsWriteTemporary(entry)) {
      if (::unlink(path.c_str()) == 0) ++removed;
    } else if (const std::optional<std::string_view> name = BackedUpName(entry);
               interrupted && name && FileExists(JoinPath(dir, std::string(*name)))) {
      interrupted->push_back({std::string(*name), entry});
    }
  });
  if (interrupted)
    std::sort(
        interrupted->begin(), interrupted->end(),
        [](const InterruptedRewrite& a, const InterruptedRewrite& b) { return a.file < b.file; });
  return removed;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace engine
