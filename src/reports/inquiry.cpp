#include "reports/inquiry.h"

#include "engine/utf8.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"

namespace reports {

namespace {

std::int16_t Low16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

// StripText, keeping the bytes of 0x80 and more: a UTF-8 list's letters, and an 8-bit
// list's Latin-1 letters, so "été" is not searched for as "t".
std::string StripLetters(std::string_view s) {
  char buf[engine::kMaxText];
  return std::string(buf, engine::StripUtf8Into(s, buf));
}

// The three tests in order, each on the stripped line, stopping at the first failure.
bool Matches(std::string_view line, const ValueBounds& bounds, std::string_view word,
             std::string_view desc) {
  const std::string s = StripLetters(line);
  return funcValueTest(bounds.LowValue, bounds.HighValue, engine::TextBefore(s, "=")) &&
         funcWordTest(engine::TextAfter(s, "="), word) &&
         funcDescTest(engine::TextAfter(s, ":"), desc);
}

bool Fits16(std::string_view number) {
  const std::optional<std::int64_t> v = engine::ReadWideInteger(number);
  return !v || (*v >= -32768 && *v <= 32767);
}

}  // namespace

bool ValueBoundsInRange(std::string_view valueText) {
  if (valueText.empty()) return true;
  const std::string s = engine::StripText(valueText);
  const std::string low = engine::TextBefore(s, "-");
  // "-32768": the whole text is the low bound, and the high bound 32768 is, in 16 bits, that
  // same value, so the one value asked for is selected.
  if (low.empty() && engine::ReadInteger(s) == -32768) return true;
  if (!Fits16(low) || !Fits16(engine::TextAfter(s, "-"))) return false;
  // As ReadValueBounds: with no low bound before the minus the whole text is read.
  return engine::ReadInteger(low) != 0 || Fits16(valueText);
}

ValueBounds ReadValueBounds(std::string_view valueText) {
  ValueBounds b;
  if (valueText.empty()) return b;
  const std::string s = engine::StripText(valueText);
  b.LowValue = Low16(engine::ReadInteger(engine::TextBefore(s, "-")));
  b.HighValue = Low16(engine::ReadInteger(engine::TextAfter(s, "-")));
  // "-5" leaves nothing before the minus: read the whole text as typed instead.
  if (b.LowValue == 0) b.LowValue = Low16(engine::ReadInteger(valueText));
  return b;
}

bool funcValueTest(std::int16_t lowValue, std::int16_t highValue, std::string_view valueField) {
  if (lowValue == 0 && highValue == 0) return true;
  const std::int32_t v = engine::ReadInteger(valueField);
  if (highValue == 0 && v == lowValue) return true;
  return lowValue <= v && v <= highValue;
}

bool funcWordTest(std::string_view wordField, std::string_view wordText) {
  if (wordText.empty()) return true;
  if (wordField.size() < wordText.size()) return false;
  for (std::size_t i = 0; i < wordText.size(); ++i) {
    if (engine::AsciiUpper(wordField[i]) != engine::AsciiUpper(wordText[i])) return false;
  }
  return true;
}

bool funcDescTest(std::string_view descField, std::string_view descText) {
  if (descText.empty()) return true;
  return engine::AsciiLower(descField).find(engine::AsciiLower(descText)) != std::string::npos;
}

std::string TableNameOf(std::string_view item) {
  const std::size_t dot = item.rfind('.');
  const std::size_t sep = item.find_last_of("/:");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) {
    return std::string(item);
  }
  return std::string(item.substr(0, dot));
}

std::string WordListFileOf(const std::string& dir, std::string_view item) {
  // The same list the table uses when it is active (of X.tab and x.tab, X.tab's is X.wdb).
  return engine::DeriveWordListName(engine::JoinPath(dir, item));
}

bool TableIsUtf8(const std::string& dir, std::string_view item) {
  std::string bytes;
  return engine::ReadTextFile(engine::JoinPath(dir, item), bytes) == engine::ReadStatus::Ok &&
         engine::IsUtf8Table(bytes);
}

TableKind TableKindOf(const std::string& dir, std::string_view item) {
  std::string bytes;
  if (engine::ReadTextFile(engine::JoinPath(dir, item), bytes) != engine::ReadStatus::Ok ||
      !engine::IsUtf8Table(bytes))
    return TableKind::EightBit;
  // Keys are what comes before the "=" of a line, as the table's load takes them.
  bool letters = false;
  engine::ForEachLine(bytes, engine::kMaxListEntries, [&letters](std::string_view line) {
    const std::size_t equals = line.find('=');
    letters = letters || (equals != std::string_view::npos &&
                          engine::HoldsHebrewOrGreek(line.substr(0, equals)));
  });
  return letters ? TableKind::Utf8Letters : TableKind::Utf8Spelled;
}

std::string MakeRowText(std::string_view line, std::string_view tableName) {
  std::string row;
  row.reserve(line.size() + tableName.size() + 2);
  row.append(line).append("/").append(tableName).append("\\");
  return engine::Cut(row);
}

GridRow SplitRow(std::string_view rowText) {
  GridRow cells;
  cells[0] = engine::TextBefore(engine::StripText(rowText), "=");
  std::string entry = engine::TextBetween(rowText, '=', '/');
  if (entry.find(':') != std::string::npos) {
    cells[1] = engine::TextBetween(rowText, '=', ':');
    cells[2] = engine::TextBetween(rowText, ':', '/');
  } else {
    cells[1] = std::move(entry);
  }
  cells[3] = engine::TextBetween(rowText, '/', '\\');
  return cells;
}

std::string InquiryCaption(std::string_view valueText, std::string_view wordText,
                           std::string_view descText, bool utf8) {
  const auto strip = [](std::string_view text) { return StripLetters(text); };
  std::string caption = "All Words Inquiry Results";
  if (!valueText.empty()) {
    caption = engine::Cut("Value Inquiry Results [" + std::string(valueText) + "]");
  }
  const auto cut = [utf8](const std::string& text) {
    return utf8 ? std::string(engine::CutUtf8(text)) : engine::Cut(text);
  };
  const std::string word = strip(wordText);
  if (!word.empty()) caption = cut("Word Inquiry Results [" + word + "]");
  const std::string desc = strip(descText);
  if (!desc.empty()) caption = cut("Description Inquiry Results [" + desc + "]");
  return caption;
}

Inquiry::Inquiry(engine::CompareFn compare, engine::ProgressFn progress)
    : compare_(std::move(compare)), progress_(std::move(progress)) {}

void Inquiry::Meter(double percent) const {
  if (progress_) progress_(percent);
}

InquiryResult Inquiry::Run(const std::string& dir, const std::vector<std::string>& items,
                           const std::string& valueText, const std::string& wordText,
                           const std::string& descText) const {
  return Run(dir, items, valueText, SearchText{wordText, wordText}, SearchText{descText, descText});
}

InquiryResult Inquiry::Run(const std::string& dir, const std::vector<std::string>& items,
                           const std::string& valueText, const SearchText& wordText,
                           const SearchText& descText) const {
  using Status = InquiryResult::Status;
  InquiryResult result;
  const ValueBounds bounds = ReadValueBounds(valueText);
  // By TableKind: for an 8-bit table's list, a UTF-8 one's of letter keys, of spelled keys.
  const std::string word[3] = {StripLetters(wordText.eightBit), StripLetters(wordText.utf8),
                               StripLetters(wordText.utf8Spelled.value_or(wordText.utf8))};
  const std::string desc[3] = {StripLetters(descText.eightBit), StripLetters(descText.utf8),
                               StripLetters(descText.utf8Spelled.value_or(descText.utf8))};

  // The row text and whether its table is a UTF-8 one, sorted together.
  struct Found {
    std::string text;
    bool utf8;
  };
  std::vector<Found> rows;
  try {
    for (const std::string& item : items) {
      const std::string file = WordListFileOf(dir, item);
      engine::LinesResult entryLines = engine::ReadLines(file);
      if (!entryLines.ok()) {
        result.status = Status::CannotOpen;
        result.failedFile = file;
        return result;
      }
      if (entryLines.lines.empty()) continue;
      // The table's kind, not a guess from the list: an 8-bit list may hold any bytes.
      const TableKind form = TableKindOf(dir, item);
      const bool utf8 = form != TableKind::EightBit;
      const std::string& listWord = word[static_cast<int>(form)];
      const std::string& listDesc = desc[static_cast<int>(form)];
      // Script that this kind of list cannot hold: nothing there can match. (An 8-bit
      // text that strips to nothing keeps its old meaning, every word.)
      if ((wordText.script && listWord.empty() && !word[1].empty()) ||
          (descText.script && listDesc.empty() && !desc[1].empty()))
        continue;
      // All Words needs no test strings per line.
      const bool anyCriterion =
          bounds.LowValue != 0 || bounds.HighValue != 0 || !listWord.empty() || !listDesc.empty();
      const std::string tableName = TableNameOf(item);
      const double step = 100.0 / static_cast<double>(entryLines.lines.size());
      double running = 0;
      for (const std::string& line : entryLines.lines) {
        running += step;
        Meter(running);
        if (anyCriterion && !Matches(line, bounds, listWord, listDesc)) continue;
        if (rows.size() >= kMaxResultRows) {
          result.status = Status::CapacityExceeded;
          return result;
        }
        rows.push_back({MakeRowText(line, tableName), utf8});
      }
    }
  } catch (const std::bad_alloc&) {
    result.status = Status::CapacityExceeded;
    return result;
  }
  if (rows.empty()) return result;

  std::stable_sort(rows.begin(), rows.end(),
                   [this](const Found& a, const Found& b) { return compare_(a.text, b.text) < 0; });
  const bool script = wordText.script || descText.script;
  result.caption = script ? InquiryCaption(valueText, wordText.utf8, descText.utf8, true)
                          : InquiryCaption(valueText, wordText.eightBit, descText.eightBit);
  result.captionUtf8 = script;
  const double step = 100.0 / static_cast<double>(rows.size());
  double running = 0;
  Meter(0);
  result.rows.reserve(rows.size());
  for (const Found& row : rows) {
    running += step;
    Meter(running);
    result.rows.push_back(SplitRow(row.text));
    result.rows.back().utf8 = row.utf8;
  }
  result.status = Status::Shown;
  return result;
}

}  // namespace reports
