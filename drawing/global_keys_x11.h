// X11GlobalKeys: the drawing hotkey and the run's stop key (Esc) as global keys under X11.
//
// Each is a passive grab (XGrabKey) on the root window of the X11Desktop's connection, so that
// its presses reach X11Desktop::Wait's key handler whichever window has the focus; it is
// grabbed with and without NumLock and CapsLock, so that it works whatever their state. The
// hotkey is the first of kX11HotkeyCandidates that no other client holds (the same keys, in the
// same order, as the Windows program tries). Detectable auto-repeat is asked for on the
// connection, so that a key held down gives presses without releases between them, which the
// desktop counts as one press.
//
// The keys keep a reference to the desktop, which must outlive them. Grabs are released on
// destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drawing/desktop_x11.h"

namespace quenlo {

struct X11HotkeyCandidate {
  const char* name;  // the hotkey's name as the program shows it
  X11KeySym key;
};

extern const X11HotkeyCandidate kX11HotkeyCandidates[5];

enum class GlobalKey { kOther, kHotkey, kStopKey };

class X11GlobalKeys {
 public:
  // Grabs the first free hotkey candidate. nullptr, with `error` saying why, when every one of
  // them is held by another client (or missing from the keyboard map).
  static std::unique_ptr<X11GlobalKeys> Grab(X11Desktop& desktop, std::string& error);
  ~X11GlobalKeys();
  X11GlobalKeys(const X11GlobalKeys&) = delete;
  X11GlobalKeys& operator=(const X11GlobalKeys&) = delete;

  // "F5", "Home", ...
  const std::string& HotkeyName() const { return hotkeyName_; }
  X11KeySym Hotkey() const { return hotkey_; }
  // The names of the candidates passed over because another client held them, in order.
  const std::vector<std::string>& TakenByOthers() const { return takenByOthers_; }

  // Grabs Esc (for the time a run is in progress) or lets it go. False when a grab was asked
  // for and another client holds Esc.
  bool GrabStopKey(bool grab);
  bool StopKeyGrabbed() const { return stopKeyGrabbed_; }

  // What a key from the desktop's key handler is.
  GlobalKey Which(X11KeySym key) const;

 private:
  explicit X11GlobalKeys(X11Desktop& desktop) : desktop_(desktop) {}
  bool GrabKey(unsigned keycode);
  void UngrabKey(unsigned keycode);

  X11Desktop& desktop_;
  unsigned lockMasks_[4] = {};  // none, CapsLock, NumLock, both
  std::string hotkeyName_;
  X11KeySym hotkey_ = 0;
  unsigned hotkeyCode_ = 0;
  unsigned stopKeyCode_ = 0;
  bool stopKeyGrabbed_ = false;
  std::vector<std::string> takenByOthers_;
};

}  // namespace quenlo
