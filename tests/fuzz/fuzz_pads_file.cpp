// A pad file through loading and saving: a loaded layout written back reads the same, and
// files over the limit are refused, never cut.
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/file_io.h"
#include "pads/pad_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const std::string in = dir.path().toStdString() + "/in.pad";
  const std::string out = dir.path().toStdString() + "/out.pad";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!engine::WriteFileAtomic(in, bytes)) return 0;

  pads::PadReadResult read = pads::ReadPadFile(in);
  if ((read.status == pads::PadReadStatus::TooLarge) != (size > platform::kMaxTextFileBytes))
    std::abort();
  if (read.status != pads::PadReadStatus::Ok) return 0;

  pads::AssignPadButtons(read.text.entries);
  if (pads::WritePadFile(out, read.text) != pads::PadWriteStatus::Ok) std::abort();
  pads::PadReadResult again = pads::ReadPadFile(out);
  if (again.status != pads::PadReadStatus::Ok) std::abort();
  if (again.text.entries != read.text.entries) std::abort();
  if (again.text.finalLineEnd != read.text.finalLineEnd) std::abort();
  return 0;
}
