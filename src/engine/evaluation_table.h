// The active evaluation table: keys longest first (file order among equal lengths), their
// value texts, the case flag, and the scan that turns a text into its value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.h"

namespace engine {

class Scanner;

// Reports progress in percent; the windows move the meter and let events run.
using ProgressFn = std::function<void(double percent)>;

class EvaluationTable {
 public:
  EvaluationTable();
  ~EvaluationTable();
  EvaluationTable(const EvaluationTable&);
  EvaluationTable& operator=(const EvaluationTable&);
  EvaluationTable(EvaluationTable&&) noexcept;
  EvaluationTable& operator=(EvaluationTable&&) noexcept;

  // Builds the table from the lines of a table file: lines without "=" are ignored; each
  // line is stripped (the first after a leading byte-order mark); key before the first "=",
  // value after it; keys ordered by length, longest first, stable. A line whose stripped text
  // begins with "=" (empty key) is dropped, since such a key would match everywhere without
  // consuming anything. Progress: N steps of 100/N for the ordering, then one per extracted line,
  // then one per key of the case pass until it ends.
  static EvaluationTable FromLines(const std::vector<std::string>& lines,
                                   const ProgressFn& progress = {});
  // The same table as FromLines(SplitLines(bytes).lines), built from a table file's bytes
  // without a copy of its lines. Returns the split's status; on a failure the table is
  // left as it was and progress is not called.
  static ReadStatus FromBytes(std::string_view bytes, EvaluationTable& table,
                              const ProgressFn& progress = {});

  // A table of these keys and values as loading leaves them (already stripped): ordered
  // by key length, longest first, stable; empty keys dropped. For keys that no table
  // line can spell, as the script tables and the benchmarks have.
  static EvaluationTable FromKeys(const std::vector<std::string>& keys,
                                  const std::vector<std::string>& values);

  const std::vector<std::string>& TableKeys() const { return keys_; }
  const std::vector<std::string>& TableValues() const { return values_; }
  // 1 when some key is unchanged by upper-casing "a".."z" (a capital, digit or sign key).
  std::uint8_t CaseSensitive() const { return caseSensitive_; }
  bool Empty() const { return keys_.empty(); }
  // Read from a UTF-8 table file (valid UTF-8 with a byte of 0x80 or more): its lines kept
  // those bytes, and entry text is to be given to it as UTF-8.
  bool Utf8() const { return utf8_; }
  // A UTF-8 table with a key in Hebrew or Greek letters: typed Hebrew and Greek stay letters
  // for it. Every other table, a UTF-8 one with spelled keys among them, takes them spelled
  // as the entry pads spell them.
  bool ValuesScriptLetters() const { return scriptLetters_; }
  // For an 8-bit table read from a file that looks like UTF-8 but is not: the file's first
  // line that is not UTF-8 (1-based), which the user is told of. 0 for every other table.
  std::size_t NonUtf8Line() const { return nonUtf8Line_; }

  // Equal byte for byte when case-sensitive; else same length and equal after folding
  // "a".."z" to capitals.
  bool KeysMatch(std::string_view piece, std::string_view key) const;

  // The 16-bit value of text (first 255 bytes): at each position the first key in order
  // that matches adds its value and is consumed; otherwise one byte is passed over.
  // Throws EngineError(InvalidIntegerMessage(value)) when a matched value is not a number.
  std::int16_t EvaluateText(std::string_view text) const;

  // The literal algorithm (every key tried at every position), kept as the reference the
  // fast scan is checked and measured against.
  std::int16_t EvaluateTextLiteral(std::string_view text) const;

 private:
  struct Line;
  static Line StripLine(std::string_view raw, char*& poolEnd, bool utf8);
  static EvaluationTable FromStripped(const std::vector<Line>& lines, const ProgressFn& progress);

  std::vector<std::string> keys_;
  std::vector<std::string> values_;
  std::uint8_t caseSensitive_ = 0;
  bool utf8_ = false;
  bool scriptLetters_ = false;
  std::size_t nonUtf8Line_ = 0;
  void SetUtf8(bool utf8);
  // The scan is built on the first evaluation of a text, not with the table: a load that is
  // replaced before anything is evaluated never pays for it. Copies share it.
  struct LazyScanner;
  const Scanner& Scan() const;
  std::shared_ptr<LazyScanner> scanner_;
};

// The 26 lines "a=1" to "z=26" of the built-in default table.
const std::vector<std::string>& DefaultTableLines();

}  // namespace engine
