#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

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
  r.status =
      ForEachLine(bytes, maxLines, [&](std::string_view line) { r.lines.emplace_back(line); });
  return r;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    out.append(buf, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return out;
}

ReadStatus ReadTextFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return ReadStatus::Missing;
  // Regular files only: a pipe or a device could block the read or never end.
  std::optional<std::string> read;
  if (fs::is_regular_file(st)) read = ReadFileBytes(path);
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

std::string JoinLines(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  for (const std::string& l : lines) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  // Through a link, replace the file it points to rather than the link itself.
  std::string target = path;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path resolved = fs::canonical(path, ec);
    if (!ec) target = resolved.string();
  }
  std::string dir = DirPart(target);
  std::string tempName =
      JoinPath(dir.empty() ? std::string(".") : dir, "." + NamePart(target) + ".XXXXXX");
  if (Faulted(path, WriteStep::CreateTemp)) return false;
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) return false;
  auto fail = [&]() {
    if (fd >= 0) ::close(fd);
    ::unlink(tempName.c_str());
    return false;
  };
  struct stat old {};
  mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  ::fchmod(fd, mode);
  if (Faulted(path, WriteStep::Write) || !WriteAll(fd, bytes)) return fail();
  if (Faulted(path, WriteStep::Flush) || ::fsync(fd) != 0) return fail();
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail();
  if (Faulted(path, WriteStep::Rename)) return fail();
  fs::rename(tempName, target, ec);
  if (ec) return fail();
  return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteFileAtomic(path, JoinLines(lines));
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace engine
