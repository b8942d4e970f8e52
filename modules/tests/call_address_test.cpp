#include "modules/call_address.h"

#include <gtest/gtest.h>

#include <cstdint>

// The caller's stack pointer as it is once this call has returned.
extern "C" std::uint32_t ReadCallerStackPointer();
asm(".globl _ReadCallerStackPointer\n"
    "_ReadCallerStackPointer:\n"
    "  leal 4(%esp), %eax\n"
    "  ret\n");

namespace quenlo {
namespace {

std::uint32_t gFirstArgumentAddress;

// Callees of both conventions taking 0, 3 and 6 arguments; each result shows the arguments'
// order. The stdcall ones remove their arguments, the cdecl ones leave them.
std::uint32_t __stdcall Stdcall0() { return 7; }
std::uint32_t __stdcall Stdcall3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  gFirstArgumentAddress = AddressOf(&a);
  return a * 100 + b * 10 + c;
}
std::uint32_t __stdcall Stdcall6(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                 std::uint32_t e, std::uint32_t f) {
  return ((((a * 10 + b) * 10 + c) * 10 + d) * 10 + e) * 10 + f;
}
std::uint32_t __cdecl Cdecl0() { return 8; }
std::uint32_t __cdecl Cdecl3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return a * 100 + b * 10 + c;
}
std::uint32_t __cdecl Cdecl6(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                             std::uint32_t e, std::uint32_t f) {
  return ((((a * 10 + b) * 10 + c) * 10 + d) * 10 + e) * 10 + f;
}

struct Callee {
  const char* what;
  std::uint32_t address;
  std::uint32_t expected;  // for the arguments 1, 2, ..., 10
};

// Many calls in a row: a stack pointer left off by even 4 bytes per call would add up.
__attribute__((noinline)) bool CallManyTimes(const Callee& callee, int times) {
  for (int i = 0; i < times; ++i) {
    if (CallAddress(callee.address, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10) != callee.expected) return false;
  }
  return true;
}

TEST(CallAddress, StdcallAndCdeclCalleesOfAnyArityLeaveTheStackPointerIntact) {
  const Callee callees[] = {
      {"stdcall 0", AddressOf(Stdcall0), 7},      {"stdcall 3", AddressOf(Stdcall3), 123},
      {"stdcall 6", AddressOf(Stdcall6), 123456}, {"cdecl 0", AddressOf(Cdecl0), 8},
      {"cdecl 3", AddressOf(Cdecl3), 123},        {"cdecl 6", AddressOf(Cdecl6), 123456},
  };
  for (const Callee& callee : callees) {
    const std::uint32_t before = ReadCallerStackPointer();
    const bool allRight = CallManyTimes(callee, 1000);
    const std::uint32_t after = ReadCallerStackPointer();
    EXPECT_TRUE(allRight) << callee.what;
    EXPECT_EQ(after, before) << callee.what;
  }
}

TEST(CallAddress, UnusedArgumentsDefaultToZeroAndTheStackIsAlignedForTheCallee) {
  EXPECT_EQ(CallAddress(AddressOf(Stdcall3), 4), 400u);
  EXPECT_EQ(gFirstArgumentAddress % 16, 0u);
  EXPECT_EQ(CallAddress(AddressOf(Cdecl6)), 0u);
}

}  // namespace
}  // namespace quenlo
