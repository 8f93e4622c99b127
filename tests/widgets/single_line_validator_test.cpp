/*
 * Checks that text is flattened to one line, with breaks and control characters turned into spaces
 * and the cursor position adjusted to match. A table drives the plain function, and a last test
 * confirms that the validator applies the same cleaning in place.
 */
#include "widgets/single_line_validator.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

struct Case {
  const char16_t* given;
  int position;
  const char16_t* shown;
  int shownPosition;
};

class SingleLine : public ::testing::TestWithParam<Case> {};

TEST_P(SingleLine, EachBreakAndControlIsOneSpace) {
  const Case& c = GetParam();
  int position = c.position;
  EXPECT_EQ(SingleLineText(QString::fromUtf16(c.given), &position), QString::fromUtf16(c.shown));
  EXPECT_EQ(position, c.shownPosition);
}

// CR LF counts as one break, so a cursor behind it moves from 11 to 10, while two CRs give two
// spaces. The \x1A literal is split because the hex escape would otherwise swallow the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLine,
    ::testing::Values(Case{u"love law", 3, u"love law", 3},
                      // A pasted second line must not become an entry of its own.
                      Case{u"love\n99999=evil", 15, u"love 99999=evil", 15},
                      Case{u"love\r\n99999", 11, u"love 99999", 10}, Case{u"a\r\rb", 4, u"a  b", 4},
                      Case{u"a\x1A"
                           u"b",
                           1, u"a b", 1},
                      Case{u"\tnul\x7F", 5, u" nul ", 5}, Case{u"a\u2028b\u0085c", 5, u"a b c", 5},
                      // The cursor before a CR LF stays where it was.
                      Case{u"x\r\ny", 1, u"x y", 1},
                      Case{u"\u00E9t\u00E9", 3, u"\u00E9t\u00E9", 3}));

TEST(SingleLineValidator, AcceptsTheCleanedText) {
  SingleLineValidator validator;
  QString text = QStringLiteral("one\r\ntwo");
  int position = 8;
  // Both arguments are rewritten: eight characters become seven, and the cursor stays at the end.
  EXPECT_EQ(validator.validate(text, position), QValidator::Acceptable);
  EXPECT_EQ(text, QStringLiteral("one two"));
  EXPECT_EQ(position, 7);
}

}  // namespace
}  // namespace widgets
