// An inquiry over a fuzzed word-list file with fuzzed criteria: the first three lines of
// the input are the value, word and description texts, the rest is the file.
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/file_io.h"
#include "engine/string_list.h"
#include "engine/text.h"
#include "reports/inquiry.h"

namespace {

std::string TakeLine(std::string& rest) {
  std::size_t n = rest.find('\n');
  std::string line = rest.substr(0, n);
  rest = n == std::string::npos ? std::string() : rest.substr(n + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  std::string rest(reinterpret_cast<const char*>(data), size);
  std::string valueText = engine::Cut(TakeLine(rest));
  std::string wordText = engine::Cut(TakeLine(rest));
  std::string descText = engine::Cut(TakeLine(rest));
  const std::string d = dir.path().toStdString();
  if (!engine::WriteFileAtomic(d + "/t.wdb", rest)) return 0;

  int meterCalls = 0;
  reports::Inquiry inquiry(engine::AsciiCaseInsensitiveCompare, [&](double) { ++meterCalls; });
  reports::InquiryResult result = inquiry.Run(d, {"t.tab", "T.TAB"}, valueText, wordText, descText);
  using Status = reports::InquiryResult::Status;
  if (result.status == Status::Shown && result.rows.empty()) std::abort();
  if (result.status != Status::Shown && !result.rows.empty()) std::abort();
  if (result.rows.size() > reports::kMaxResultRows) std::abort();
  for (const reports::GridRow& row : result.rows)
    for (const std::string& cell : row)
      if (cell.size() > engine::kMaxText) std::abort();
  return 0;
}
