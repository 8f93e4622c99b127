// The rows of the "Compare Tables" window: every "*.tab" of a directory, in the order of
// the table list, with the value of the entry text under each. Tables are loaded once and
// again only when their file's size or modification time changes. No widgets here.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/evaluation_table.h"

namespace tables {

class TableComparison {
 public:
  struct Row {
    std::string name;        // the file name, as the table list holds it
    std::string path;        // the directory joined with the name
    std::int16_t value = 0;  // the value of the text under the table
    QString error;           // a failed row: why
    bool failed = false;     // the table did not load, or a value of it is not a number
    bool utf8 = false;       // a UTF-8 table
    // The value as shown, or the error. Made when shown: an update only stores numbers.
    QString valueText() const { return failed ? error : QString::number(value); }
  };

  explicit TableComparison(std::string directory = {});

  // Sets the directory and refreshes.
  void setDirectory(std::string directory);
  const std::string& directory() const { return dir_; }

  // Lists the directory again; loads the tables that are new or whose file changed, keeps
  // the others as loaded. Returns how many tables were loaded. The values are those of
  // the last update until update runs again.
  int refresh();

  // The values of entryText (as Calc takes it) under every table.
  void update(const QString& entryText);

  int rowCount() const { return static_cast<int>(entries_.size()); }
  const Row& row(int i) const { return entries_[static_cast<std::size_t>(i)].row; }
  // Row of the table whose full name equals path, -1 if none.
  int rowOf(const std::string& path) const;

  // "name<TAB>value" lines, one per row, each ended by a line feed.
  QString copyText() const;

 private:
  struct Entry {
    Row row;
    engine::EvaluationTable table;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool loaded = false;
  };
  void load(Entry& entry);
  void evaluate(Entry& entry, const std::string& bytes);

  std::string dir_;
  std::vector<Entry> entries_;
  QString lastText_;
};

}  // namespace tables
