/*
 * Takes "/" paths apart, rebuilds them, and finds files whose names differ from the wanted one
 * only in ASCII letter case. Both lookups try the exact name before they scan the directory, so an
 * exact match wins. The scans stop on an error code instead of throwing, so an unreadable folder
 * simply looks empty.
 */
#include "engine/file_names.h"

#include <algorithm>
#include <filesystem>

#include "engine/string_list.h"
#include "engine/text.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

bool AlphabeticalLess(const std::string& a, const std::string& b) {
  int c = AsciiCaseInsensitiveCompare(a, b);
  // Names equal but for case, such as A.tab and a.tab, go by bytes, so sorted results do not
  // depend on directory order.
  return c != 0 ? c < 0 : a < b;
}

// The name without its extension (from its last ".").
std::string BaseName(std::string_view name) {
  // Without a dot, rfind gives npos and substr keeps the whole name.
  return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace

std::string DirPart(std::string_view path) {
  std::size_t at = path.rfind('/');
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string NamePart(std::string_view path) {
  std::size_t at = path.rfind('/');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // An empty dir adds no slash, which would turn a relative name into one under the root.
  if (!out.empty() && out.back() != '/') out += '/';
  out.append(name);
  return out;
}

std::string ReplaceExtension(std::string_view path, std::string_view newExt) {
  std::string dir = DirPart(path);
  std::string name = NamePart(path);
  // Searched in the name part alone, so a dot in a folder name survives: a.b/x gives a.b/x.wdb for
  // ".wdb".
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return dir + name + std::string(newExt);
}

std::string DeriveWordListName(std::string_view tableFile) {
  std::string exact = ReplaceExtension(tableFile, ".wdb");
  std::error_code ec;
  if (exact.empty() || fs::exists(fs::symlink_status(exact, ec))) return exact;
  const std::string dir = DirPart(exact);
  const std::string name = NamePart(exact);
  const std::string tableName = NamePart(tableFile);
  std::vector<std::string> otherBases;
  for (const std::string& table : ListFiles(dir, "*.tab"))
    if (table != tableName) otherBases.push_back(BaseName(table));
  std::vector<std::string> candidates;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (AsciiEqualIgnoringCase(candidate, name)) candidates.push_back(std::move(candidate));
  }
  std::sort(candidates.begin(), candidates.end(), AlphabeticalLess);
  // A list of another letter case is another table's when that table's name says so.
  for (const std::string& candidate : candidates)
    if (std::find(otherBases.begin(), otherBases.end(), BaseName(candidate)) == otherBases.end())
      return dir + candidate;
  // With X.tab beside x.tab and only X.wdb on disk, x.tab passes over X.wdb and gets x.wdb, a file
  // that does not exist yet.
  return exact;
}

std::string OwnWordListFile(std::string_view tableFile) {
  const std::string file = DeriveWordListName(tableFile);
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec)) ? file : std::string();
}

std::string ResolveCase(std::string_view path) {
  std::error_code ec;
  std::string p(path);
  // This follows links, unlike the check in DeriveWordListName, so a dangling link counts as
  // absent here.
  if (p.empty() || fs::exists(p, ec)) return p;
  std::string dir = DirPart(p);
  std::string name = NamePart(p);
  if (name.empty()) return p;
  std::string best;
  bool found = false;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (!AsciiEqualIgnoringCase(candidate, name)) continue;
    if (!found || AlphabeticalLess(candidate, best)) best = candidate;
    found = true;
  }
  return found ? dir + best : p;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Wildcard match with backtracking to the last "*".
  std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiUpper(mask[m]) == AsciiUpper(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it: for
      // a.tab.tab and *.tab it grows until it covers a.tab.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view mask) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Kept apart from ec, which ends the loop: an entry whose type cannot be read is only skipped.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc) || typeEc) continue;
    std::string name = it->path().filename().string();
    if (MatchesMask(name, mask)) out.push_back(std::move(name));
  }
  std::sort(out.begin(), out.end(), AlphabeticalLess);
  return out;
}

}  // namespace engine
