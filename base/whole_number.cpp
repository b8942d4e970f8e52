/*
 * Reads an int32 the way atoi does but saturates instead of overflowing: it skips C whitespace,
 * takes one sign, then gathers the leading digits in 64 bits.
 */
#include "base/whole_number.h"

#include <limits>

namespace quenlo {

std::int32_t ReadWholeNumberLeniently(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate in 64 bits and stop growing once past the 32-bit range: saturation below.
  std::int64_t magnitude = 0;
  // kLimit is one past INT32_MAX, so "-2147483648" reaches exactly INT32_MIN; once the magnitude
  // passes kLimit, further digits are skipped, which keeps it far below int64 overflow.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace quenlo
