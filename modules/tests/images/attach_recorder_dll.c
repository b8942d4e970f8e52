/* quenlo_attach_recorder.dll: stands in for the skin library and records the arguments that
 * SkinH_AttachRes receives, for the test to read back through Recorder_Arguments. */
#include <windows.h>

static unsigned gArguments[7]; /* the call count, then the six arguments */

int __stdcall SkinH_AttachRes(unsigned skin, unsigned length, unsigned text, unsigned first,
                              unsigned second, unsigned third) {
  gArguments[0] += 1;
  gArguments[1] = skin;
  gArguments[2] = length;
  gArguments[3] = text;
  gArguments[4] = first;
  gArguments[5] = second;
  gArguments[6] = third;
  return 0x5EED;
}

const unsigned* __stdcall Recorder_Arguments(void) { return gArguments; }

BOOL WINAPI RecorderEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
