#include "platform/script_conversion.h"

#include <QChar>
#include <QList>
#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/transliteration.h"
#include "engine/utf8.h"
#include "platform/latin1.h"

namespace platform {

namespace {

// The Hebrew presentation forms; the wide letters and the alef-lamed ligature among them
// have only compatibility decompositions.
bool IsHebrewPresentationForm(char32_t c) {
  return c >= 0xFB1D && c <= 0xFB4F;
}

QString Decomposed(char32_t c) {
  const QString one = QString::fromUcs4(&c, 1);
  return one.normalized(IsHebrewPresentationForm(c) ? QString::NormalizationForm_KD
                                                    : QString::NormalizationForm_D);
}

// Hebrew and Greek letters, whose points, cantillation, accents and breathings do not count
// under a UTF-8 table; the marks of other scripts' letters are part of the letter.
bool IsHebrewOrGreek(char32_t c) {
  return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x0590 && c <= 0x05FF) ||
         (c >= 0x1F00 && c <= 0x1FFF) || IsHebrewPresentationForm(c);
}

bool IsDroppedMark(char32_t c) {
  return QChar::category(c) == QChar::Mark_NonSpacing;
}

// Appends c's bytes under an 8-bit table; false when c cannot be stored there.
bool AppendEightBit(std::string& out, char32_t c) {
  if (c <= 0xFF) {
    out += static_cast<char>(c);
    return true;
  }
  if (const auto spelling = engine::Transliterate(c)) {
    out.append(*spelling);
    return true;
  }
  return IsDroppedMark(c);
}

// The cut left out characters[at] and what follows: worth saying when any of it is more
// than blanks and controls, which a stored entry would lose anyway.
void NoteCut(TableBytes& result, const QList<uint>& characters, qsizetype at) {
  for (qsizetype i = at; i < characters.size(); ++i) {
    if (characters[i] > 0x20 && characters[i] != 0x7F) {
      result.keptCharacters = static_cast<int>(at);
      return;
    }
  }
}

TableBytes ToUtf8Table(const QString& text, std::size_t maxBytes, bool spellScript) {
  TableBytes result;
  // Composed, so that й, é, a Hangul syllable or が is the one letter a table key spells,
  // however it was typed. A mark left after that is part of the letter it follows, as in कु
  // or q̃, unless that letter is Hebrew or Greek; a mark that follows no letter is left out.
  const QString composed = text.normalized(QString::NormalizationForm_C);
  result.bytes.reserve(std::min(static_cast<std::size_t>(composed.size()), maxBytes));
  const QList<uint> characters = composed.toUcs4();
  // The letter the marks now met belong to: where it starts, and whether its marks go.
  qsizetype letter = -1;
  std::size_t letterStart = 0;
  bool marksDropped = true;
  for (qsizetype i = 0; i < characters.size(); ++i) {
    const auto c = static_cast<char32_t>(characters[i]);
    const std::size_t before = result.bytes.size();
    const bool mark = c >= 0x80 && QChar::isMark(c);
    if (!mark) {
      letter = i;
      letterStart = before;
      marksDropped = IsHebrewOrGreek(c);
    }
    if (c < 0x80) {
      result.bytes += static_cast<char>(c);
    } else if (mark) {
      if (!(marksDropped && IsDroppedMark(c))) engine::AppendUtf8(result.bytes, c);
    } else if (marksDropped) {
      for (const char32_t d : Decomposed(c).toUcs4()) {
        if (IsDroppedMark(d)) continue;
        // A table of spelled keys values the spelling, not the letter.
        const std::optional<std::string_view> spelling =
            spellScript ? engine::Transliterate(d) : std::nullopt;
        if (spelling)
          result.bytes.append(*spelling);
        else
          engine::AppendUtf8(result.bytes, d);
      }
    } else {
      engine::AppendUtf8(result.bytes, c);
    }
    // The cut: a letter goes whole with its marks or not at all, so no cut leaves कु as क.
    if (result.bytes.size() > maxBytes) {
      const bool withLetter = mark && letter >= 0;
      result.bytes.resize(withLetter ? letterStart : before);
      NoteCut(result, characters, withLetter ? letter : i);
      break;
    }
  }
  return result;
}

TableBytes ToEightBitTable(const QString& text, std::size_t maxBytes) {
  TableBytes result;
  result.bytes.reserve(std::min(static_cast<std::size_t>(text.size()), maxBytes));
  // Composed first, so an "e" with a combining acute is the Latin-1 "é" it looks like.
  const QString composed = text.normalized(QString::NormalizationForm_C);
  const QList<uint> characters = composed.toUcs4();
  for (qsizetype i = 0; i < characters.size(); ++i) {
    const auto c = static_cast<char32_t>(characters[i]);
    const std::size_t before = result.bytes.size();
    if (c <= 0xFF) {
      result.bytes += static_cast<char>(c);
    } else if (const auto spelling = engine::Transliterate(c)) {  // the common case
      result.bytes.append(*spelling);
    } else {
      bool stored = true;
      for (const char32_t d : Decomposed(c).toUcs4()) stored &= AppendEightBit(result.bytes, d);
      if (!stored) {
        result.bytes.resize(before);  // a character goes in whole or not at all
        ++result.dropped;
      }
    }
    // The cut, after whole characters: a spelling such as "Sh" is never split into a letter
    // of another value.
    if (result.bytes.size() > maxBytes) {
      result.bytes.resize(before);
      NoteCut(result, characters, i);
      break;
    }
  }
  return result;
}

}  // namespace

TableForm formOf(const engine::EvaluationTable& table) {
  return {table.Utf8(), table.ValuesScriptLetters()};
}

TableBytes toTableBytes(const QString& text, TableForm form, std::size_t maxBytes) {
  return form.utf8 ? ToUtf8Table(text, maxBytes, !form.scriptLetters)
                   : ToEightBitTable(text, maxBytes);
}

QString fromTableBytes(const std::string& bytes, bool utf8Table) {
  if (utf8Table) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return toQt(bytes);
}

QString cutTypedText(QString text) {
  const auto max = static_cast<qsizetype>(engine::kMaxText);
  if (text.size() > max) text.truncate(text.at(max - 1).isHighSurrogate() ? max - 1 : max);
  return text;
}

QString cutEntryText(int keptCharacters) {
  return QStringLiteral("Only the first %1 characters of the entry fit under this table")
      .arg(keptCharacters);
}

StoredTableEntry storedEntry(const engine::EvaluationTable& table, const QString& text) {
  StoredTableEntry stored;
  stored.entry = engine::MakeStoredEntry(table, [&](std::size_t maxBytes) {
    TableBytes converted = toTableBytes(text, formOf(table), maxBytes);
    // The last conversion is the one stored.
    stored.keptCharacters = converted.keptCharacters;
    return std::move(converted.bytes);
  });
  return stored;
}

QString storedCutText(int keptCharacters) {
  return QStringLiteral("Only the first %1 characters of the entry are stored in the word list")
      .arg(keptCharacters);
}

QString storedCutEntriesText(int count) {
  return count == 1
             ? QStringLiteral("Only the first characters of 1 entry are stored in the word list")
             : QStringLiteral("Only the first characters of %1 entries are stored in the word list")
                   .arg(count);
}

QString droppedCharactersText(int count) {
  return count == 1
             ? QStringLiteral("1 character could not be stored under this table")
             : QStringLiteral("%1 characters could not be stored under this table").arg(count);
}

}  // namespace platform
