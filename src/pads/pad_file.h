// The custom key pad's layout file: one button string per line, plain 8-bit text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.h"
#include "platform/limits.h"

namespace pads {

// Files larger than platform::kMaxTextFileBytes are refused on reading, and never written,
// so every pad we save opens again.
inline constexpr int kPadButtons = 64;

struct PadText {
  std::vector<std::string> entries;  // in full; only the buttons cut them to 255 bytes
  // False when the last entry had no line end; Save As keeps it that way.
  bool finalLineEnd = true;
};

// CR LF, a lone LF and a lone CR each close one entry; a line end at the very end opens
// no further entry.
PadText SplitPadText(std::string_view bytes);
// Every entry followed by CR LF, except the last when finalLineEnd is false.
std::string JoinPadText(const PadText& text);

enum class PadReadStatus { Ok, TooLarge, CannotOpen };
struct PadReadResult {
  PadReadStatus status = PadReadStatus::Ok;
  PadText text;
};
PadReadResult ReadPadFile(const std::string& path);

enum class PadWriteStatus { Ok, TooLarge, CannotCreate };
// Atomic replace; on failure the old file is whole.
PadWriteStatus WritePadFile(const std::string& path, const PadText& text,
                            engine::WriteError* error = nullptr);

// What the 64 buttons show: entry n on button n (cut to 255 bytes), the rest blank and
// disabled.
struct PadButtonState {
  std::string caption;
  bool enabled = false;
};
std::array<PadButtonState, kPadButtons> AssignPadButtons(const std::vector<std::string>& entries);

}  // namespace pads
