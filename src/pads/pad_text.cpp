/*
 * Joins 8-bit pad strings, cutting both the letters and the joined result to the length limit.
 */
#include "pads/pad_text.h"

#include "engine/text.h"

namespace pads {

std::string AppendToLetters(std::string_view letters, std::string_view add) {
  std::string text = engine::Cut(letters);
  text += add;
  return engine::Cut(text);
}

std::string ComposeEntry(std::string_view letters, std::string_view description,
                         std::string_view separator) {
  const std::string d = engine::Cut(description);
  std::string text = engine::Cut(letters);
  if (d.empty()) return text;
  text += separator;
  text += d;
  // After 250 bytes of letters and " : ", only two bytes of description fit.
  return engine::Cut(text);
}

}  // namespace pads
