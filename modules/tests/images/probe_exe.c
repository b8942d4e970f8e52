/* quenlo_probe.exe: an executable image. The loader maps and links it but must never run its
 * entry point, which would report itself to the test. */
__declspec(dllimport) void __cdecl ProbeRecordEntry(unsigned instance, unsigned reason);

void __cdecl ProbeExeEntry(void) { ProbeRecordEntry(0xE0E0, 0xE0E0); }
