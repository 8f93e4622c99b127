/*
 * Compares and shortens table names through two forms: a resolved path, used to match different
 * spellings of one file, and a stored name, made by plain text comparison.
 */
#include "shell/table_paths.h"

#include <filesystem>
#include <system_error>

#include "engine/file_names.h"
#include "platform/file_list_box.h"
#include "shell/settings.h"

namespace shell {

std::string resolvedPath(const std::string& programDir, const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(programDir) / p;
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(p, error);
  // A file that does not exist still resolves as far as its existing directories go; on an error
  // only the "." and ".." parts are folded, by text.
  return (error ? p.lexically_normal() : resolved).string();
}

bool samePath(const std::string& programDir, const std::string& a, const std::string& b) {
  return a == b || resolvedPath(programDir, a) == resolvedPath(programDir, b);
}

int rowOfTable(const platform::FileListBox& list, const std::string& programDir,
               const std::string& path) {
  const int exact = list.rowOf(path);
  // An empty path stops here, or it would resolve to the program directory itself.
  if (exact >= 0 || path.empty()) return exact;
  const std::string wanted = resolvedPath(programDir, path);
  for (int row = 0; row < list.count(); ++row)
    if (resolvedPath(programDir, list.fullName(row)) == wanted) return row;
  return -1;
}

std::string storedName(const std::string& path, const std::string& programDir) {
  return engine::DirPart(path) == engine::JoinPath(programDir, "") ? engine::NamePart(path) : path;
}

}  // namespace shell
