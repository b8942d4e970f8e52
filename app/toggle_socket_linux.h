// The toggle socket: `quenlo --toggle` asks the running quenlo to start or stop a drawing run,
// for desktops where no program may grab a global key (Wayland). The desktop's own keyboard
// settings bind a key to the command.
//
// The running instance listens on a Unix stream socket in $XDG_RUNTIME_DIR (a folder that only
// its user can enter). Without XDG_RUNTIME_DIR, the folder is /tmp/quenlo-UID, made with mode
// 0700 when missing and refused unless it is a folder of this user that nobody else may enter.
// The socket's name carries the display (WAYLAND_DISPLAY, else DISPLAY), so that a quenlo on a
// second display (a test's Xvfb beside the desktop) has its own. The socket file has mode 0600,
// and both ends refuse a peer of another user (SO_PEERCRED), whatever the file's mode.
//
// One instance owns the socket: it holds an flock on a lock file beside it for its lifetime,
// which the kernel lets go when it dies. A socket file whose lock is free is a dead instance's
// and is replaced; while the lock is held, a second instance does not take the socket over
// (Listen says so, and that instance goes on without one).
//
// The conversation: one request line, one answer line, each ending in '\n' and at most
// kMaxToggleLine bytes with it, printable ASCII. Requests:
//   "toggle"          what the hotkey does: a run at the pointer (X11) or the placement (Wayland)
//   "toggle place"    the placement by a click on a frozen capture of the screen, on any display
//   "toggle at X,Y"   a run with the picture's top-left at screen point X,Y
// Each stops the run in progress (or cancels the placement) instead, when there is one.
// Answers: "started", "placing", "stopped", "cancelled", "error: WHY" (the request was read but
// not done) and "refused: WHY" (the peer is another user).
//
// Plain POSIX with no Qt: the window watches ListenFd() (a QSocketNotifier) and calls
// AnswerPending. Nothing throws; failures return false, nullptr or a result, with a reason.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/desktop.h"

namespace quenlo {

constexpr std::size_t kMaxToggleLine = 64;

enum class ToggleAction { kToggle, kPlace, kAt };

struct ToggleRequest {
  ToggleAction action = ToggleAction::kToggle;
  ScreenPoint at;  // for kAt
};

// Reads one request line (without its '\n'). False, with `error` saying why, for anything but
// the three forms above (X and Y: whole numbers, optionally negative, within ±1,000,000).
bool ParseToggleRequest(std::string_view line, ToggleRequest& request, std::string& error);
// The request's line, without '\n'.
std::string ToggleRequestLine(const ToggleRequest& request);

struct ToggleSocketPlace {
  std::string folder;
  std::string socketPath;
  std::string lockPath;
  bool fallbackFolder = false;  // XDG_RUNTIME_DIR was unset or empty
};

// Where the socket of this user's quenlo on this display lives; the values are the
// environment's (nullptr or "" when unset). Makes nothing.
ToggleSocketPlace ToggleSocketPlaceFor(const char* runtimeDir, const char* waylandDisplay,
                                       const char* x11Display, uid_t uid);
// The same from the process's environment and user.
ToggleSocketPlace ToggleSocketPlaceHere();
// Makes the fallback folder (mode 0700) when it is missing and checks the folder: false, with
// `error` saying why, when it is not a folder, belongs to another user, others may enter it
// (fallback only: $XDG_RUNTIME_DIR is the session's), or a socket path there is too long.
bool PrepareToggleSocketFolder(const ToggleSocketPlace& place, std::string& error);

class ToggleServer {
 public:
  enum class Outcome { kListening, kOtherInstance, kFailed };
  // Takes the lock and listens. nullptr with `outcome` kOtherInstance when a live instance
  // holds the lock, kFailed (and `error`) when the folder or the socket cannot be used.
  static std::unique_ptr<ToggleServer> Listen(const ToggleSocketPlace& place, Outcome& outcome,
                                              std::string& error);
  // Removes the socket file, then lets the lock go.
  ~ToggleServer();
  ToggleServer(const ToggleServer&) = delete;
  ToggleServer& operator=(const ToggleServer&) = delete;

  // The listening socket (non-blocking): readable when a peer waits to be answered.
  int ListenFd() const { return listenFd_; }
  // Answers every peer waiting now; returns at once when none is. A peer of this user gets
  // `handler`'s answer to its request, or "error: ..." when its request is bad, longer than a
  // line, or not complete within kReadLimitMs (a stalled peer holds the caller no longer). A
  // peer of another user gets "refused: ..." and is not read. `handler` returns the answer
  // without '\n'.
  void AnswerPending(const std::function<std::string(const ToggleRequest&)>& handler);

  static constexpr int kReadLimitMs = 500;

 private:
  ToggleServer() = default;
  void Answer(int connection, const std::function<std::string(const ToggleRequest&)>& handler);

  int listenFd_ = -1;
  int lockFd_ = -1;
  std::string socketPath_;
};

enum class ToggleClientResult {
  kAnswered,    // `answer` holds the instance's answer line (without '\n')
  kNotRunning,  // no instance listens there (no socket file, or a dead instance's)
  kRefused,     // the socket is another user's, or its folder may not be entered
  kFailed,      // anything else: `error` says what
};

// Connects to the socket, sends the request and reads the answer, waiting up to `limitMs` for
// it. An instance of another user is not sent anything.
ToggleClientResult SendToggleRequest(const std::string& socketPath, const ToggleRequest& request,
                                     int limitMs, std::string& answer, std::string& error);

}  // namespace quenlo
