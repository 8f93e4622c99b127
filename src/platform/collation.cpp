#include "platform/collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Fills buffer with the Latin-1 bytes, reusing its storage: the sort of a full word list
// calls this some 250,000 times.
QStringView Widen(QString& buffer, std::string_view bytes) {
  buffer.resize(static_cast<qsizetype>(bytes.size()));
  QChar* out = buffer.data();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
  return QStringView(buffer);
}

// A collator that really folds case and orders by the locale's rules. Qt's collator for
// the C locale compares case-folded code points, which puts "a-umlaut" after "z".
bool Usable(const QCollator& collator) {
  return collator.compare(u"love", u"LOVE") == 0 && collator.compare(u"a", u"B") < 0 &&
         collator.compare(u"B", u"c") < 0 && collator.compare(u"\u00e4", u"b") < 0 &&
         collator.compare(u"00005=e", u"00012=l") < 0;
}

std::shared_ptr<const QCollator> MakeCollator() {
  QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  auto collator = std::make_shared<QCollator>(locale);
  collator->setCaseSensitivity(Qt::CaseInsensitive);
  if (Usable(*collator)) return collator;
  collator = std::make_shared<QCollator>(QLocale(QLocale::English, QLocale::UnitedStates));
  collator->setCaseSensitivity(Qt::CaseInsensitive);
  if (Usable(*collator)) return collator;
  return nullptr;  // no locale rules available: folded code points alone
}

// Word entries open with their value field: five digits, or "-" and five digits. Where
// two fields of the same sign differ, the first differing digit decides, and the collator
// weighs digits in their byte order, so the bytes give its answer without widening.
// Returns 0 when that does not settle it.
int CompareValueFields(std::string_view a, std::string_view b) {
  const std::size_t from = !a.empty() && a[0] == '-' ? 1 : 0;
  if (a.size() < from + 5 || b.size() < from + 5 || (b[0] == '-') != (from == 1)) return 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = from; i < from + 5; ++i)
    if (!digit(a[i]) || !digit(b[i])) return 0;
  const int order = std::memcmp(a.data() + from, b.data() + from, 5);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

engine::CompareFn MakeCompare(bool valueFields) {
  std::shared_ptr<const QCollator> collator = MakeCollator();
  return [collator, valueFields](std::string_view a, std::string_view b) -> int {
    if (valueFields)
      if (const int byValue = CompareValueFields(a, b)) return byValue;
    thread_local QString left;
    thread_local QString right;
    const QStringView x = Widen(left, a);
    const QStringView y = Widen(right, b);
    if (collator) {
      const int order = collator->compare(x, y);
      if (order != 0) return order < 0 ? -1 : 1;
    }
    // Equal only when equal after case folding; the collator also ignores some control
    // characters, and a sorted list would drop such an entry as a duplicate.
    const int folded = x.compare(y, Qt::CaseInsensitive);
    return folded < 0 ? -1 : folded > 0 ? 1 : 0;
  };
}

}  // namespace

engine::CompareFn LocaleCompare() {
  return MakeCompare(true);
}

engine::CompareFn CollatorCompare() {
  return MakeCompare(false);
}

engine::CompareFn Utf8LocaleCompare() {
  std::shared_ptr<const QCollator> collator = MakeCollator();
  return [collator](std::string_view a, std::string_view b) -> int {
    if (const int byValue = CompareValueFields(a, b)) return byValue;
    thread_local QString left;
    thread_local QString right;
    left = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    right = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    if (collator) {
      const int order = collator->compare(left, right);
      if (order != 0) return order < 0 ? -1 : 1;
    }
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded < 0 ? -1 : folded > 0 ? 1 : 0;
  };
}

}  // namespace platform
