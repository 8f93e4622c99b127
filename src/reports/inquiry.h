// One inquiry over the word-list files of the selected tables: the three tests, the
// collection in list order, the sort, the caption and the cells of each result row.
// Plain logic; the commands show what it returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/evaluation_table.h"
#include "engine/string_list.h"

namespace reports {

// The most rows a results list takes; one more match ends the inquiry.
inline constexpr std::size_t kMaxResultRows = 16368;

// Value, Word, Description, Table, and the kind of the table the row comes from: the
// bytes stay as the word list holds them, the kind says how they are shown.
struct GridRow {
  std::array<std::string, 4> cells;
  bool utf8 = false;  // a UTF-8 table's row; an 8-bit table's shows as Latin-1

  std::size_t size() const { return cells.size(); }
  const std::string& operator[](std::size_t i) const { return cells[i]; }
  std::string& operator[](std::size_t i) { return cells[i]; }
  auto begin() const { return cells.begin(); }
  auto end() const { return cells.end(); }
  friend bool operator==(const GridRow&, const GridRow&) = default;
};

struct ValueBounds {
  std::int16_t LowValue = 0;
  std::int16_t HighValue = 0;
};

// "10-20" gives 10..20, "15" and "15-" give 15..0 (exactly 15); only the low 16 bits of the
// numbers read are kept.
ValueBounds ReadValueBounds(std::string_view valueText);
// False when a number ReadValueBounds reads lies outside -32768..32767 (so it would wrap):
// Select Value refuses such bounds before any inquiry.
bool ValueBoundsInRange(std::string_view valueText);
inline constexpr const char* kValueOutOfRange = "Value out of range (-32768 to 32767)";

bool funcValueTest(std::int16_t lowValue, std::int16_t highValue, std::string_view valueField);
bool funcWordTest(std::string_view wordField, std::string_view wordText);
bool funcDescTest(std::string_view descField, std::string_view descText);

// "simple.tab" gives "simple".
std::string TableNameOf(std::string_view item);
// The word-list file of a list item in dir, found whatever its letter case.
std::string WordListFileOf(const std::string& dir, std::string_view item);
// Whether the table of a list item in dir is a UTF-8 table, as the main window reads it
// when it loads the table; a table that cannot be read counts as an 8-bit one.
bool TableIsUtf8(const std::string& dir, std::string_view item);
// How the table of a list item takes Hebrew and Greek, as the main window's load of it finds:
// 8-bit, or UTF-8 with keys in those letters, or UTF-8 with only spelled keys.
enum class TableKind { EightBit, Utf8Letters, Utf8Spelled };
TableKind TableKindOf(const std::string& dir, std::string_view item);
// The entry line as read, "/", the table name, "\"; cut to 255 bytes.
std::string MakeRowText(std::string_view line, std::string_view tableName);
// The four cells of a row text (of an 8-bit table's row).
GridRow SplitRow(std::string_view rowText);
// Later criteria override earlier ones; word and description as stripped, their letters
// beyond ASCII kept. utf8: the texts are a UTF-8 table's, cut after whole characters.
std::string InquiryCaption(std::string_view valueText, std::string_view wordText,
                           std::string_view descText, bool utf8 = false);

struct InquiryResult {
  enum class Status { Shown, NoMatches, CapacityExceeded, CannotOpen };
  Status status = Status::NoMatches;
  std::string caption;
  bool captionUtf8 = false;   // the caption quotes script typed, as UTF-8
  std::vector<GridRow> rows;  // sorted; only when Shown
  std::string failedFile;     // only when CannotOpen
};

// What Select Word or Select Description asks for, as each kind of word list holds its
// entries: the entry pads' spelling for an 8-bit table's list, UTF-8 for a UTF-8 table's,
// with Hebrew and Greek spelled for a UTF-8 table of spelled keys (the kind is the table's,
// whatever bytes its list holds).
struct SearchText {
  std::string eightBit;
  std::string utf8;
  bool script = false;  // typed beyond Latin-1: the caption shows the UTF-8 form
  std::optional<std::string> utf8Spelled = std::nullopt;  // when it differs from utf8
};

class Inquiry {
 public:
  // compare orders the rows (the word list's comparison); progress gets every meter value.
  explicit Inquiry(engine::CompareFn compare, engine::ProgressFn progress = {});

  // items: the selected table-list entries ("simple.tab") in list order, in dir.
  InquiryResult Run(const std::string& dir, const std::vector<std::string>& items,
                    const std::string& valueText, const std::string& wordText,
                    const std::string& descText) const;
  // The same with the word and description in both kinds of bytes.
  InquiryResult Run(const std::string& dir, const std::vector<std::string>& items,
                    const std::string& valueText, const SearchText& word,
                    const SearchText& desc) const;

 private:
  void Meter(double percent) const;

  engine::CompareFn compare_;
  engine::ProgressFn progress_;
};

}  // namespace reports
