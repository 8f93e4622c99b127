// A table file through loading, then a scan of fuzzed text: the fast scan must agree with
// the literal one on the value and on the error it raises, with the wide settle allowed and
// without.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../bench/table_shapes.h"  // the shapes the scan benchmark measures
#include "engine/errors.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 3 && data[0] == 0xFF) {
    // 0xFF, a shape of the benchmark's matrix, a seed, then the text to scan.
    const std::vector<tableshapes::Shape> shapes = tableshapes::Matrix();
    const tableshapes::Generated g =
        tableshapes::Generate(shapes[data[1] % shapes.size()], data[2]);
    if (!g.exists) return 0;
    const std::string text = bytes.substr(3);
    for (const bool wide : {true, false}) {
      engine::AllowWideSettle(wide);  // read when the table builds its scan
      const engine::EvaluationTable t = engine::EvaluationTable::FromKeys(g.keys, g.values);
      if (t.EvaluateText(text) != t.EvaluateTextLiteral(text)) std::abort();
    }
    return 0;
  }
  // The last line of the input is the text to scan; the rest is the table file.
  std::size_t cut = bytes.rfind('\n');
  std::string file = cut == std::string::npos ? bytes : bytes.substr(0, cut);
  std::string text = cut == std::string::npos ? bytes : bytes.substr(cut + 1);

  engine::LinesResult lines = engine::SplitLines(file);
  for (const bool wide : {true, false}) {
    engine::AllowWideSettle(wide);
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
  }
  return 0;
}
