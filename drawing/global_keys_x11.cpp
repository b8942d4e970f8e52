/*
 * Grabs one drawing hotkey from a fixed list of candidates, and Esc on request, as passive grabs
 * on the root window, and sorts incoming keysyms into hotkey, stop key or other. Grab fills the
 * lock masks first, because GrabKey and UngrabKey loop over all four of them. It then tries the
 * candidates in order and keeps the first one whose grabs under every lock combination succeed.
 * GrabKey learns of a refusal by syncing inside an X11ErrorTrap, and it undoes a partial grab. The
 * destructor releases both keys and syncs.
 */
#include "drawing/global_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "drawing/x11_error_trap.h"

namespace quenlo {

const X11HotkeyCandidate kX11HotkeyCandidates[5] = {
    {"F5", XK_F5}, {"Home", XK_Home}, {"End", XK_End}, {"PageUp", XK_Prior}, {"PageDown", XK_Next}};

std::unique_ptr<X11GlobalKeys> X11GlobalKeys::Grab(X11Desktop& desktop, std::string& error) {
  std::unique_ptr<X11GlobalKeys> keys(new X11GlobalKeys(desktop));
  Display* display = desktop.XDisplay();
  // XkbKeysymToModifiers gives 0 when no modifier carries Num_Lock, and Mod2Mask is then assumed;
  // lockMasks_[0] keeps its zero initialiser for the no-lock case.
  unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
  if (numLock == 0) numLock = Mod2Mask;
  keys->lockMasks_[1] = LockMask;
  keys->lockMasks_[2] = numLock;
  keys->lockMasks_[3] = LockMask | numLock;
  Bool supported = False;
  // Whether the server supports this is written to `supported`, which is not read; grabbing goes
  // on either way.
  XkbSetDetectableAutoRepeat(display, True, &supported);

  std::string names;
  for (const X11HotkeyCandidate& candidate : kX11HotkeyCandidates) {
    // Every candidate tried is named, including any absent from the keyboard, e.g. "F5, Home, End,
    // PageUp, PageDown" when all five are passed over.
    names += names.empty() ? candidate.name : std::string(", ") + candidate.name;
    const unsigned code = XKeysymToKeycode(display, candidate.key);
    if (code == 0) continue;  // not on this keyboard
    if (keys->GrabKey(code)) {
      keys->hotkeyName_ = candidate.name;
      keys->hotkey_ = candidate.key;
      keys->hotkeyCode_ = code;
      return keys;
    }
    // Only candidates present on the keyboard whose grab was refused are recorded here.
    keys->takenByOthers_.push_back(candidate.name);
  }
  error = "cannot grab a hotkey: other programs hold every one of " + names;
  return nullptr;
}

X11GlobalKeys::~X11GlobalKeys() {
  // hotkeyCode_ stays 0 when Grab found no free candidate, since that path also destroys the
  // object; GrabStopKey(false) returns at once if Esc was never grabbed.
  if (hotkeyCode_ != 0) UngrabKey(hotkeyCode_);
  GrabStopKey(false);
  // Let go for certain before returning: another client may grab the keys next.
  XSync(desktop_.XDisplay(), False);
}

bool X11GlobalKeys::GrabStopKey(bool grab) {
  // Asking for the state already in force does nothing and reports success.
  if (grab == stopKeyGrabbed_) return true;
  if (!grab) {
    UngrabKey(stopKeyCode_);
    stopKeyGrabbed_ = false;
    return true;
  }
  stopKeyCode_ = XKeysymToKeycode(desktop_.XDisplay(), XK_Escape);
  // A keycode of 0 means the keyboard map has no Esc, which counts as a failed grab.
  stopKeyGrabbed_ = stopKeyCode_ != 0 && GrabKey(stopKeyCode_);
  return stopKeyGrabbed_;
}

// Compares keysyms, not keycodes; Esc is reported as the stop key whether or not it is currently
// grabbed.
GlobalKey X11GlobalKeys::Which(X11KeySym key) const {
  if (key == hotkey_) return GlobalKey::kHotkey;
  if (key == XK_Escape) return GlobalKey::kStopKey;
  return GlobalKey::kOther;
}

bool X11GlobalKeys::GrabKey(unsigned keycode) {
  Display* display = desktop_.XDisplay();
  const Window root = DefaultRootWindow(display);
  XSync(display, False);  // earlier errors go to the handler they belong to
  bool refused = false;
  {
    // Another client's grab of the key is refused with BadAccess.
    const X11ErrorTrap trap;
    for (const unsigned modifiers : lockMasks_) {
      XGrabKey(display, static_cast<int>(keycode), modifiers, root, False, GrabModeAsync,
               GrabModeAsync);
    }
    // The round trip makes the server answer every grab while the trap is installed, so any
    // BadAccess is caught by it.
    XSync(display, False);
    refused = trap.Caught();
  }
  if (!refused) return true;
  UngrabKey(keycode);  // the lock states that were granted; the others are not ours to ungrab
  return false;
}

void X11GlobalKeys::UngrabKey(unsigned keycode) {
  Display* display = desktop_.XDisplay();
  for (const unsigned modifiers : lockMasks_) {
    XUngrabKey(display, static_cast<int>(keycode), modifiers, DefaultRootWindow(display));
  }
  // Only flushes; the destructor's XSync is what waits for the ungrabs to reach the server.
  XFlush(display);
}

}  // namespace quenlo
