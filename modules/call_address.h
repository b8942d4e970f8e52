// CallAddress: the one way the program calls code at a raw 32-bit address (DLL entry points,
// the import resolver, the skin library's function).
//
// The ten arguments go on the stack in the layout that stdcall and cdecl share (the first
// nearest the return address); arguments a callee does not take are passed as 0 and ignored.
// CallAddress puts the caller's stack pointer back itself, so a callee that removes all, some
// or none of the arguments returns correctly. It also keeps EBX, ESI, EDI and EBP for the caller
// and calls with a 16-byte aligned stack. Returns what the callee leaves in EAX.
// 32-bit Windows only (the assembly is in call_address_win.S).
#pragma once

#include <cstdint>

extern "C" std::uint32_t QuenloCallAddress(std::uint32_t address, std::uint32_t a1,
                                           std::uint32_t a2, std::uint32_t a3, std::uint32_t a4,
                                           std::uint32_t a5, std::uint32_t a6, std::uint32_t a7,
                                           std::uint32_t a8, std::uint32_t a9, std::uint32_t a10);

namespace quenlo {

inline std::uint32_t CallAddress(std::uint32_t address, std::uint32_t a1 = 0, std::uint32_t a2 = 0,
                                 std::uint32_t a3 = 0, std::uint32_t a4 = 0, std::uint32_t a5 = 0,
                                 std::uint32_t a6 = 0, std::uint32_t a7 = 0, std::uint32_t a8 = 0,
                                 std::uint32_t a9 = 0, std::uint32_t a10 = 0) {
  return QuenloCallAddress(address, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

// A pointer as the 32-bit value CallAddress passes.
template <typename T>
std::uint32_t AddressOf(T* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace quenlo
