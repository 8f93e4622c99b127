/*
 * Converts between file name bytes and QString, and takes paths apart or joins them purely as
 * bytes, without looking at the disk. The component methods share FileNameStart(), so they agree
 * on where the name begins.
 */
#include "platform/file_path.h"

#include <QByteArray>
#include <QFile>

namespace platform {

namespace {

// Index just after the last slash: 4 for "dir/a.tab", 0 when there is no slash.
std::string::size_type FileNameStart(const std::string& bytes) {
  const auto slash = bytes.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

FilePath FilePath::fromBytes(std::string bytes) {
  return FilePath(std::move(bytes));
}

FilePath FilePath::fromStd(const std::filesystem::path& path) {
  return FilePath(path.native());
}

FilePath FilePath::fromUserText(const QString& name) {
  const QByteArray encoded = QFile::encodeName(name);
  return FilePath(std::string(encoded.constData(), static_cast<std::size_t>(encoded.size())));
}

QString FilePath::displayName() const {
  return QFile::decodeName(QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size())));
}

bool FilePath::survivesQt() const {
  const QByteArray back = QFile::encodeName(displayName());
  return std::string_view(back.constData(), static_cast<std::size_t>(back.size())) == bytes_;
}

FilePath FilePath::fileName() const {
  return FilePath(bytes_.substr(FileNameStart(bytes_)));
}

FilePath FilePath::directory() const {
  const auto start = FileNameStart(bytes_);
  if (start == 0) return FilePath();
  // The only slash is the root's; cutting before it would leave an empty path.
  if (start == 1) return FilePath("/");
  return FilePath(bytes_.substr(0, start - 1));
}

FilePath FilePath::withExtension(std::string_view newExtension) const {
  const auto start = FileNameStart(bytes_);
  // Searches the whole path, so the dot may lie in a folder name: "a.b/c" finds 1, before the
  // name's start at 4, and the extension is appended.
  auto dot = bytes_.rfind('.');
  // A leading dot names a hidden file; it is not an extension.
  if (dot == std::string::npos || dot <= start) dot = bytes_.size();
  return FilePath(bytes_.substr(0, dot) + std::string(newExtension));
}

FilePath FilePath::operator/(const FilePath& name) const {
  // Without this, joining to an empty directory would turn a relative name into one at the root.
  if (bytes_.empty()) return name;
  if (bytes_.back() == '/') return FilePath(bytes_ + name.bytes_);
  return FilePath(bytes_ + '/' + name.bytes_);
}

QString fileMessageText(std::string_view message) {
  return QFile::decodeName(QByteArray(message.data(), static_cast<qsizetype>(message.size())));
}

}  // namespace platform
