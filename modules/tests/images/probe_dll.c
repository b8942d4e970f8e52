/* quenlo_probe.dll: the loader tests' DLL. Its entry point reports each call to the test
 * (ProbeRecordEntry) and answers DLL_PROCESS_ATTACH with what the test says (ProbeAttachAnswer).
 * Imports: by name and by ordinal from the test itself (a library that exists nowhere, so only
 * the test's resolver can answer), by name from kernel32 and by ordinal from
 * quenlo_ordinals.dll (both through the system lookup). A pointer initialised to a variable's
 * address gives a base relocation whose effect the test checks. */
#include <windows.h>

__declspec(dllimport) void __cdecl ProbeRecordEntry(unsigned instance, unsigned reason);
__declspec(dllimport) int __cdecl ProbeAttachAnswer(void);
__declspec(dllimport) unsigned __cdecl ProbeHostValue(void); /* by ordinal 5 */
__declspec(dllimport) unsigned __cdecl OrdinalSeven(void);   /* by ordinal 7 */

unsigned gProbeCounter = 40;
unsigned* volatile gCounterPointer = &gProbeCounter;

unsigned __stdcall Probe_CounterAddress(void) { return (unsigned)gCounterPointer; }
unsigned __stdcall Probe_HostValue(void) { return ProbeHostValue(); }
unsigned __stdcall Probe_OrdinalSeven(void) { return OrdinalSeven(); }
unsigned __stdcall Probe_ProcessId(void) { return GetCurrentProcessId(); }

BOOL WINAPI ProbeEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  ProbeRecordEntry((unsigned)instance, reason);
  return reason == DLL_PROCESS_ATTACH ? ProbeAttachAnswer() : TRUE;
}
