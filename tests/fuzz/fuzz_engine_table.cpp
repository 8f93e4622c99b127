// A table file through loading, then a scan of fuzzed text: the fast scan must agree with
// the literal one on the value and on the error it raises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The last line of the input is the text to scan; the rest is the table file.
  std::size_t cut = bytes.rfind('\n');
  std::string file = cut == std::string::npos ? bytes : bytes.substr(0, cut);
  std::string text = cut == std::string::npos ? bytes : bytes.substr(cut + 1);

  engine::LinesResult lines = engine::SplitLines(file);
  int steps = 0;
  engine::EvaluationTable table =
      engine::EvaluationTable::FromLines(lines.lines, [&](double) { ++steps; });

  std::string fastError, literalError;
  int fast = 0, literal = 0;
  try {
    fast = table.EvaluateText(text);
  } catch (const engine::EngineError& e) {
    fastError = e.what();
  }
  try {
    literal = table.EvaluateTextLiteral(text);
  } catch (const engine::EngineError& e) {
    literalError = e.what();
  }
  if (fast != literal || fastError != literalError) std::abort();
  return 0;
}
