#include "platform/collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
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
  // One pass that checks the digits and finds the first that differs: a call to memcmp
  // for five bytes costs more than the loop, and a load checks every pair of neighbours.
  int order = 0;
  for (std::size_t i = from; i < from + 5; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (static_cast<unsigned>(x - '0') > 9U || static_cast<unsigned>(y - '0') > 9U) return 0;
    if (order == 0 && x != y) order = x < y ? -1 : 1;
  }
  return order;
}

// Entries made of blanks, "-", ":", "=", digits and ASCII letters, the bulk of a word
// list: an English collator gives each of these bytes a primary weight of its own (the
// case of a letter aside) and no contractions, so its order of two such texts is the
// order of their weights, byte after byte, the shorter first where one begins the other.
// The weights are read from the collator once, and the path is kept only where the
// collator shows it holds: an English locale, blanks and signs not ignored, digits not
// read as numbers.
class PlainOrder {
 public:
  explicit PlainOrder(const QCollator* collator) {
    if (!collator || collator->locale().language() != QLocale::English) return;
    std::string bytes = " -:=0123456789abcdefghijklmnopqrstuvwxyz";
    auto one = [](char c) { return QString(QChar(static_cast<char16_t>(c))); };
    std::stable_sort(bytes.begin(), bytes.end(),
                     [&](char x, char y) { return collator->compare(one(x), one(y)) < 0; });
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0 && collator->compare(one(bytes[i - 1]), one(bytes[i])) >= 0) return;
      const auto c = static_cast<unsigned char>(bytes[i]);
      rank_[c] = static_cast<std::uint8_t>(i + 1);
      if (c >= 'a' && c <= 'z') rank_[c - 'a' + 'A'] = rank_[c];
    }
    for (char16_t sign : {u' ', u'-', u':', u'='}) {
      const char16_t spaced[] = {u'a', sign, u'c'};
      if (collator->compare(QStringView(spaced, 3), u"ab") >= 0) return;
    }
    if (collator->compare(u"a10", u"a9") >= 0 || collator->compare(u"Ab", u"aB") != 0) return;
    usable_ = true;
  }

  // The order of a and b, or kUnsettled when a byte outside the set could change it.
  static constexpr int kUnsettled = 2;
  int Compare(std::string_view a, std::string_view b) const {
    if (!usable_) return kUnsettled;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t x = rank_[static_cast<unsigned char>(a[i])];
      const std::uint8_t y = rank_[static_cast<unsigned char>(b[i])];
      if (x == 0 || y == 0) return kUnsettled;
      if (x != y) return x < y ? -1 : 1;
    }
    // One begins the other: the longer is greater, by its weights or, where it adds only
    // ignored bytes, by the case-folded comparison that follows the collator.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  }

 private:
  std::array<std::uint8_t, 256> rank_{};
  bool usable_ = false;
};

engine::CompareFn MakeCompare(bool valueFields) {
  std::shared_ptr<const QCollator> collator = MakeCollator();
  std::shared_ptr<const PlainOrder> plain =
      valueFields ? std::make_shared<PlainOrder>(collator.get()) : nullptr;
  return [collator, plain](std::string_view a, std::string_view b) -> int {
    if (plain) {
      if (const int byValue = CompareValueFields(a, b)) return byValue;
      if (const int order = plain->Compare(a, b); order != PlainOrder::kUnsettled) return order;
    }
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

engine::CompareFn localeCompare() {
  return MakeCompare(true);
}

engine::CompareFn collatorCompare() {
  return MakeCompare(false);
}

engine::CompareFn utf8LocaleCompare() {
  std::shared_ptr<const QCollator> collator = MakeCollator();
  // Bytes of the plain set are ASCII, read alike as UTF-8 and as Latin-1.
  auto plain = std::make_shared<const PlainOrder>(collator.get());
  return [collator, plain](std::string_view a, std::string_view b) -> int {
    if (const int byValue = CompareValueFields(a, b)) return byValue;
    if (const int order = plain->Compare(a, b); order != PlainOrder::kUnsettled) return order;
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
