/*
 * Flattens text to a single line by turning control characters into spaces, moving the cursor
 * along where the text shrinks.
 */
#include "widgets/single_line_validator.h"

#include <algorithm>

namespace widgets {

namespace {

// Includes tab and, beyond ASCII, the Unicode line breaks.
bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029;
}

}  // namespace

QString SingleLineText(const QString& text, int* position) {
  const auto clean = [](QChar c) { return !IsControl(c); };
  if (std::all_of(text.begin(), text.end(), clean)) return text;
  QString out;
  out.reserve(text.size());
  int newPosition = position ? *position : 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!IsControl(c)) {
      out.append(c);
      continue;
    }
    // CR LF is one line break: one space.
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
      // Only a cursor past the LF moves: in "a", CR, LF, "b", position 3 becomes 2, while 2 stays
      // just after the space.
      if (position && i + 1 < *position) --newPosition;
      ++i;
    }
    out.append(u' ');
  }
  if (position) *position = newPosition;
  return out;
}

QValidator::State SingleLineValidator::validate(QString& input, int& position) const {
  input = SingleLineText(input, &position);
  // Nothing is rejected, as the input has been repaired in place.
  return Acceptable;
}

}  // namespace widgets
