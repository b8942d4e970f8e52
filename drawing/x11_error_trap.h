// X11ErrorTrap: catches the X errors of the requests made while it lives, for the X11 layer's
// own files. Xlib's default handler ends the program on any error, also on the ones an X11
// layer expects now and then: a key grab that another client holds (BadAccess), a screen read
// of an area that left the screen when it shrank (BadMatch).
//
// Errors of requests that were still on their way when the trap was set arrive during its life
// and are caught too: call XSync first where they must reach the handler before. The handler
// is process-wide; traps are for the thread that uses the connection, one at a time.
#pragma once

#include <X11/Xlib.h>

namespace quenlo {

class X11ErrorTrap {
 public:
  X11ErrorTrap() : previous_(XSetErrorHandler(Note)) { caught_ = false; }
  ~X11ErrorTrap() { XSetErrorHandler(previous_); }
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // True when an error has arrived since the trap was set.
  bool Caught() const { return caught_; }

 private:
  static int Note(Display*, XErrorEvent*) {
    caught_ = true;
    return 0;
  }
  static inline bool caught_ = false;
  XErrorHandler previous_;
};

}  // namespace quenlo
