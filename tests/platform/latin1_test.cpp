/*
 * Checks that platform::toQt and platform::fromQt convert between byte strings and QString as
 * Latin-1, each byte standing for the code point of the same number.
 */
#include "platform/latin1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Latin1, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = platform::toQt(all);
  ASSERT_EQ(text.size(), 256);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(text[b].unicode(), b) << b;
  EXPECT_EQ(platform::fromQt(text), all);
}

TEST(Latin1, CharactersBeyondLatin1BecomeQuestionMarks) {
  EXPECT_EQ(platform::fromQt(QString::fromUtf8("a\u20ACb\u00E9")), "a?b\xE9");
  EXPECT_EQ(platform::fromQt(QString::fromUtf8("\U0001F600")), "??");  // one per UTF-16 unit
}

}  // namespace
