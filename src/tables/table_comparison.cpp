/*
 * Keeps a loaded table for each readable "*.tab" file of a directory and evaluates one entry text
 * under all of them. refresh matches the directory listing with the entries it already has, loads
 * the new or changed files and, if there were any, runs update again with the last text. update
 * converts the text to the bytes each form of table needs and passes them to evaluate, which
 * stores a number or an error in the row. A file that fails to load keeps its row, with the reason
 * in place of a value.
 */
#include "tables/table_comparison.h"

#include <map>
#include <optional>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "tables/live_value.h"

namespace tables {

namespace {

// The words the main window shows when the active table cannot be loaded.
constexpr const char* kTableOverflow = "Table Overflow, Reduce the size of your Table!";

}  // namespace

TableComparison::TableComparison(std::string directory) : dir_(std::move(directory)) {
  if (!dir_.empty()) refresh();
}

void TableComparison::setDirectory(std::string directory) {
  // refresh reuses entries by file name alone, so those of the old directory must go first: a file
  // of the same name, size and time elsewhere would pass as unchanged.
  if (directory != dir_) entries_.clear();
  dir_ = std::move(directory);
  refresh();
}

int TableComparison::refresh() {
  std::map<std::string, Entry> previous;
  for (Entry& e : entries_) {
    std::string name = e.row.name;
    // The key is taken out beforehand because the entry holding the name is moved in this same
    // call.
    previous.emplace(std::move(name), std::move(e));
  }
  entries_.clear();
  int loads = 0;
  for (const std::string& name : engine::ListFiles(dir_, "*.tab")) {
    auto found = previous.find(name);
    Entry entry;
    // A reused entry brings its table, value and error along; entries whose file is no longer
    // listed are dropped with the map.
    if (found != previous.end()) entry = std::move(found->second);
    entry.row.name = name;
    entry.row.path = engine::JoinPath(dir_, name);
    std::error_code sizeEc, timeEc;
    const std::uintmax_t size = std::filesystem::file_size(entry.row.path, sizeEc);
    const auto modified = std::filesystem::last_write_time(entry.row.path, timeEc);
    // A file whose size or time cannot be read never counts as unchanged, so it is loaded again at
    // each refresh.
    const bool unchanged = found != previous.end() && !sizeEc && !timeEc && size == entry.size &&
                           modified == entry.modified;
    if (!unchanged) {
      entry.size = sizeEc ? 0 : size;
      entry.modified = timeEc ? std::filesystem::file_time_type{} : modified;
      load(entry);
      ++loads;
    }
    entries_.push_back(std::move(entry));
  }
  // With no load, the kept values already belong to the last text. The argument is the member that
  // update assigns to, a harmless self-assignment.
  if (loads > 0) update(lastText_);
  return loads;
}

void TableComparison::load(Entry& entry) {
  // Marked as failed up front, so both early returns leave a failed row, and a table that loaded
  // before is no longer evaluated.
  entry.loaded = false;
  entry.row.failed = true;
  entry.row.utf8 = false;
  std::string bytes;
  const engine::ReadStatus read = engine::ReadTextFile(entry.row.path, bytes);
  if (read != engine::ReadStatus::Ok) {
    entry.row.error = platform::fileMessageText(engine::CannotOpenMessage(entry.row.path));
    return;
  }
  engine::EvaluationTable table;
  if (engine::EvaluationTable::FromBytes(bytes, table) != engine::ReadStatus::Ok) {
    entry.row.error = QString::fromLatin1(kTableOverflow);
    return;
  }
  entry.table = std::move(table);
  entry.loaded = true;
  entry.row.failed = false;
  entry.row.utf8 = entry.table.Utf8();
  entry.row.error.clear();
}

void TableComparison::evaluate(Entry& entry, const std::string& bytes) {
  if (!entry.loaded) return;
  const std::size_t colon = bytes.find(':');
  const std::string_view word = colon == std::string::npos
                                    ? std::string_view(bytes)
                                    : std::string_view(bytes).substr(0, colon);
  try {
    entry.row.value = entry.table.EvaluateText(word);
    // Clears the failure of an earlier text; the old error string may stay, since valueText reads
    // it only for a failed row.
    entry.row.failed = false;
  } catch (const engine::EngineError& e) {
    entry.row.error = platform::fromTableBytes(e.what(), entry.table.Utf8());
    entry.row.failed = true;
  }
}

void TableComparison::update(const QString& entryText) {
  lastText_ = entryText;
  // Converted once for each form of table (8-bit; UTF-8 with spelled keys; UTF-8 with
  // Hebrew or Greek letters), not once per row.
  std::optional<std::string> converted[3];
  for (Entry& entry : entries_) {
    // Skipped rows keep their load error.
    if (!entry.loaded) continue;
    const platform::TableForm form = platform::formOf(entry.table);
    // Slot 0 is for 8-bit tables, whatever scriptLetters says, 1 for UTF-8 without script letters
    // and 2 for UTF-8 with them. Ten 8-bit tables thus share one conversion.
    std::optional<std::string>& text = converted[form.utf8 ? (form.scriptLetters ? 2 : 1) : 0];
    if (!text) text = entryBytes(entryText, form).bytes;
    evaluate(entry, *text);
  }
}

int TableComparison::rowOf(const std::string& path) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].row.path == path) return static_cast<int>(i);
  // The active table may be named otherwise: relative to the working folder (as the
  // settings may hold it), or through a link.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::error_code ec;
    // With the error code a path that does not exist gives no exception, and the search goes on to
    // the next row.
    if (std::filesystem::equivalent(entries_[i].row.path, path, ec) && !ec)
      return static_cast<int>(i);
  }
  return -1;
}

QString TableComparison::copyText() const {
  QString out;
  for (const Entry& entry : entries_) {
    out += platform::FilePath::fromBytes(entry.row.name).displayName();
    out += u'\t';
    out += entry.row.valueText();
    out += u'\n';
  }
  return out;
}

}  // namespace tables
