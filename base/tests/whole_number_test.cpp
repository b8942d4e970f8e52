/*
 * Checks ReadWholeNumberLeniently against a table of texts: blanks, signs, trailing junk and texts
 * without digits read as atoi reads them, and both ends of the 32-bit range saturate.
 */
#include "base/whole_number.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

TEST(ReadWholeNumberLeniently, ReadsLeadingDigitsLikeAtoi) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"150", 150},
      {"-7", -7},
      {"+12", 12},
      {"  42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"--3", 0},
      {"3-4", 3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
  };
  // The streamed text names the failing case, since the table entries carry no other label.
  for (const Case& c : cases)
    EXPECT_EQ(ReadWholeNumberLeniently(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace quenlo
