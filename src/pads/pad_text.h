// The text rules every pad shares: appending to the letters box and composing the entry
// that Send hands to the main window.
#pragma once

#include <string>
#include <string_view>

namespace pads {

// letters + add, cut to 255 bytes.
std::string AppendToLetters(std::string_view letters, std::string_view add);
// letters alone when the description is empty, else letters + separator + description,
// cut to 255 bytes. Nothing is trimmed.
std::string ComposeEntry(std::string_view letters, std::string_view description,
                         std::string_view separator);

}  // namespace pads
