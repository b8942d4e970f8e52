/* quenlo_ordinals.dll: a DLL on disk beside the tests, exporting one function by ordinal only,
 * so that an image loaded from memory imports by ordinal through the system lookup. */
#include <windows.h>

unsigned __cdecl OrdinalSeven(void) { return 0x7777; }

BOOL WINAPI OrdinalsEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
