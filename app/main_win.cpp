// Quenlo.exe entry point: the App runs the program from start-up to shutdown.
#include <windows.h>

#include "app/app_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  quenlo::App app;
  return app.Run(instance, showCommand);
}
