// A word-list file through loading (both modes), saving and a recalculation: nothing may
// crash, a save must read back as it was written, the save made while the program runs
// must write the same bytes and leave the list as it was, a recalculated entry keeps the
// word-entry form, and an entry formed from any text holds no control byte.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/text.h"
#include "engine/word_entry.h"
#include "engine/word_list.h"
#include "support/temp_dir.h"

namespace {

std::string TempPath(const char* name) {
  static const testing_support::TempDir dir;
  return dir.Path(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = TempPath("in.wdb");
  const std::string out = TempPath("out.wdb");
  if (!engine::WriteFileAtomic(in, std::string(reinterpret_cast<const char*>(data), size)))
    return 0;
  static const engine::EvaluationTable table =
      engine::EvaluationTable::FromLines(engine::DefaultTableLines());

  const std::string text(reinterpret_cast<const char*>(data), size);
  for (char c : engine::MakeWordEntry(1, text))
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();

  for (bool sorted : {false, true}) {
    engine::WordList list;
    list.SetSorted(sorted);
    if (engine::LoadWordList(in, list) != engine::ReadStatus::Ok) continue;
    engine::WordList copy = list;
    if (!engine::SaveWordListCopy(out, copy)) std::abort();
    const std::optional<std::string> copied = engine::ReadFileBytes(out);
    if (copy.Items() != list.Items() || copy.Sorted() != sorted || copy.Changed()) std::abort();
    if (!engine::SaveWordList(out, list)) std::abort();
    if (engine::ReadFileBytes(out) != copied) std::abort();
    // Read back unsorted, the saved file must give the saved entries one for one.
    engine::WordList again;
    if (engine::LoadWordList(out, again) != engine::ReadStatus::Ok) std::abort();
    if (again.Items() != list.Items()) std::abort();
    for (std::size_t i = 0; i < list.Count(); ++i) {
      std::int16_t value = 0;
      std::string entry = engine::RecalcEntry(table, list[i], value);
      if (entry.size() > engine::kMaxText) std::abort();
      if (value != 0 && entry.find('=') == std::string::npos) std::abort();
    }
  }
  return 0;
}
