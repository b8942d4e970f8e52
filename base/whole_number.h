// Reading the whole numbers that users type into edit boxes.
//
// A setting's text is read the way the C library's atoi reads it: optional leading blanks,
// an optional sign, then the leading decimal digits; anything after them is ignored, and a
// text without digits reads as 0. Values beyond the signed 32-bit range saturate at its ends
// (as the Windows C runtime's atoi does) instead of overflowing. Lenient on purpose: whatever
// is typed reads as some number. quenlo-cli's options are parsed strictly instead
// (ParseWholeNumberStrictly), so that a typing mistake is an error there.
#pragma once

#include <cstdint>
#include <string_view>

namespace quenlo {

std::int32_t ReadWholeNumberLeniently(std::string_view text);

}  // namespace quenlo
