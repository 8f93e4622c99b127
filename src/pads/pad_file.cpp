/*
 * Turns pad files into entries and back, and assigns entries to buttons. Reading checks the size,
 * loads the bytes and splits them; writing joins the entries, checks the size and replaces the
 * file. SplitPadText and JoinPadText work in memory, and finalLineEnd carries between them whether
 * the last line was closed.
 */
#include "pads/pad_file.h"

#include <filesystem>
#include <system_error>

#include "engine/file_io.h"
#include "engine/lines.h"
#include "engine/text.h"

namespace pads {

PadText SplitPadText(std::string_view bytes) {
  PadText text;
  engine::ForEachLineBreak(bytes, [&text](const engine::Line& line) {
    text.entries.emplace_back(line.text);
    // Only a last line can lack its end: "A", LF, "B" gives two entries and false.
    if (line.end.empty()) text.finalLineEnd = false;
  });
  return text;
}

std::string JoinPadText(const PadText& text) {
  std::string out;
  for (std::size_t i = 0; i < text.entries.size(); ++i) {
    out += text.entries[i];
    if (text.finalLineEnd || i + 1 < text.entries.size()) out += "\r\n";
  }
  return out;
}

PadReadResult ReadPadFile(const std::string& path) {
  PadReadResult result;
  // Refuse a large file before reading it into memory.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > platform::kMaxTextFileBytes) {
    result.status = PadReadStatus::TooLarge;
    return result;
  }
  const auto bytes = engine::ReadFileBytes(path);
  if (!bytes) {
    result.status = PadReadStatus::CannotOpen;
    return result;
  }
  // Catches a file whose size could not be asked for or that grew since the first check.
  if (bytes->size() > platform::kMaxTextFileBytes) {
    result.status = PadReadStatus::TooLarge;
    return result;
  }
  result.text = SplitPadText(*bytes);
  return result;
}

PadWriteStatus WritePadFile(const std::string& path, const PadText& text,
                            engine::WriteError* error) {
  const std::string bytes = JoinPadText(text);
  // Checked after joining, since a file read with lone LFs gains a byte per line as CR LF.
  if (bytes.size() > platform::kMaxTextFileBytes) return PadWriteStatus::TooLarge;
  return engine::WriteFileAtomic(path, bytes, error) ? PadWriteStatus::Ok
                                                     : PadWriteStatus::CannotCreate;
}

std::array<PadButtonState, kPadButtons> AssignPadButtons(const std::vector<std::string>& entries) {
  std::array<PadButtonState, kPadButtons> buttons;
  // Entries past the 64th stay in the caller's list but reach no button.
  for (std::size_t n = 0; n < buttons.size() && n < entries.size(); ++n) {
    buttons[n].caption = engine::Cut(entries[n]);
    buttons[n].enabled = true;
  }
  return buttons;
}

}  // namespace pads
