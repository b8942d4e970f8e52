/*
 * Implements both ends of the toggle socket: a one-line text protocol over a Unix stream socket,
 * the path it lives at, and the server and client around it. A conversation is at most one request
 * line and one answer line. Each line ends in '\n' and is at most kMaxToggleLine bytes, and each
 * end checks the other's user ID through SO_PEERCRED. ToggleServer::Listen takes an exclusive
 * flock on a lock file beside the socket before replacing any socket file, so only one holder of
 * the lock binds there. ReadLine and SendLine work on non-blocking descriptors against monotonic
 * deadlines in milliseconds.
 */
#include "app/toggle_socket_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quenlo {
namespace {

// The largest magnitude either coordinate may have. "1000000" is seven digits, which is why
// ReadCoordinate reads no more than seven.
constexpr std::int32_t kMaxCoordinate = 1'000'000;
// Caps the display part of the file name so that a long WAYLAND_DISPLAY path cannot stretch the
// socket path.
constexpr std::size_t kMaxDisplayNameInSocket = 40;

// Reads errno, so it must be called right after the failing call.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool ReadCoordinate(std::string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // The seven-digit cap comes before the loop, so magnitude stays at most 9,999,999 and cannot
  // overflow. An empty text or a lone '-' fails here.
  if (text.empty() || text.size() > 7) return false;
  std::int32_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  if (magnitude > kMaxCoordinate) return false;
  // "-0" gives 0, and leading zeros within seven digits, as in "0000012", are accepted.
  value = negative ? -magnitude : magnitude;
  return true;
}

// The display's name as a piece of a file name: WAYLAND_DISPLAY may be a whole path.
std::string DisplayPiece(const char* waylandDisplay, const char* x11Display) {
  // A nonempty WAYLAND_DISPLAY wins over DISPLAY.
  const char* display = waylandDisplay && *waylandDisplay ? waylandDisplay : x11Display;
  // With no display the piece is empty, and the socket is plain "quenlo.sock".
  if (!display || !*display) return std::string();
  std::string piece;
  for (const char* c = display; *c && piece.size() < kMaxDisplayNameInSocket; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                       (*c >= '0' && *c <= '9') || *c == '.' || *c == '-';
    // For example, ":0" becomes "-_0" and "/tmp/w/x y" becomes "-_tmp_w_x_y".
    piece += plain ? *c : '_';
  }
  return "-" + piece;
}

bool SocketAddressFor(const std::string& path, sockaddr_un& address, std::string& error) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // One byte must remain for the terminating NUL, so a path of exactly sizeof(sun_path) bytes is
  // refused.
  if (path.size() >= sizeof(address.sun_path)) {
    error = "the socket path is longer than a Unix socket allows: " + path;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerUser(int connection, uid_t& uid) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  // On Linux, SO_PEERCRED gives the peer's credentials as of its connect or listen call.
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  uid = credentials.uid;
  return true;
}

std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // A monotonic clock, so changes to the wall clock do not move deadlines.
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Reads one line ending in '\n' from a non-blocking socket by `deadline` (MonotonicMs). The
// line without '\n'; false with `error` when it is too long, cut short or late.
bool ReadLine(int fd, std::int64_t deadline, std::string& line, std::string& error) {
  line.clear();
  // A buffer the size of the line limit, so a single recv can fill a whole line.
  char buffer[kMaxToggleLine];
  for (;;) {
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) {
      error = "no whole line within the time allowed";
      return false;
    }
    pollfd readable{fd, POLLIN, 0};
    // left is positive here, so the poll never waits forever.
    const int ready = poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // Both a timeout and any other poll failure loop back to the deadline check above.
    if (ready <= 0) continue;  // the deadline is checked above
    // A recv may take bytes past the '\n'. They are dropped with the buffer, so a connection
    // carries one line only.
    const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      error = SystemError("reading");
      return false;
    }
    if (got == 0) {
      error = "the line ended without a line break";
      return false;
    }
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        // Bytes after the line break are not part of the conversation: ignored.
        return true;
      }
      // Checked before appending, so the line holds at most kMaxToggleLine minus one bytes and
      // fits with its '\n'. The next byte that is not '\n' fails.
      if (line.size() + 1 >= kMaxToggleLine) {
        error = "the line is longer than " + std::to_string(kMaxToggleLine) + " bytes";
        return false;
      }
      line += buffer[i];
    }
  }
}

// Sends the whole line (plus '\n') by the deadline; a peer that went away is no error of ours.
void SendLine(int fd, std::string line, std::int64_t deadline) {
  // Cut so the line plus '\n' never exceeds kMaxToggleLine, which is what the other end's ReadLine
  // accepts.
  if (line.size() + 1 > kMaxToggleLine) line.resize(kMaxToggleLine - 1);
  line += '\n';
  std::size_t sent = 0;
  // Once the deadline passes, the rest of the line is dropped without a word.
  while (sent < line.size() && MonotonicMs() < deadline) {
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE ending the
    // process. EPIPE then takes the return branch.
    const ssize_t wrote = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (wrote > 0) {
      sent += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd writable{fd, POLLOUT, 0};
      // Waits for room in the socket for the time that is left, then tries again.
      poll(&writable, 1, static_cast<int>(deadline - MonotonicMs()));
    } else {
      return;
    }
  }
}

bool Printable(std::string_view line) {
  for (const char c : line) {
    // Only bytes 0x20 to 0x7E pass. With a signed char, bytes from 0x80 up are negative and fail
    // the first test; with an unsigned char they fail the second. Either way any non-ASCII byte is
    // refused, as are '\r', tab and NUL.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

// Matching is exact and case-sensitive with no trimming. request is written only on success.
bool ParseToggleRequest(std::string_view line, ToggleRequest& request, std::string& error) {
  if (!Printable(line)) {
    error = "the request is not printable text";
    return false;
  }
  if (line == "toggle") {
    request = ToggleRequest{};
    return true;
  }
  if (line == "toggle place") {
    request = ToggleRequest{ToggleAction::kPlace, {}};
    return true;
  }
  constexpr std::string_view kAt = "toggle at ";
  if (line.substr(0, kAt.size()) == kAt) {
    const std::string_view point = line.substr(kAt.size());
    // Splits at the first comma. A second comma stays in the y part and makes ReadCoordinate fail.
    const std::size_t comma = point.find(',');
    ScreenPoint at;
    if (comma != std::string_view::npos && ReadCoordinate(point.substr(0, comma), at.x) &&
        ReadCoordinate(point.substr(comma + 1), at.y)) {
      request = ToggleRequest{ToggleAction::kAt, at};
      return true;
    }
    error = "the point is not X,Y in screen pixels";
    return false;
  }
  error = "unknown request (toggle, toggle place, toggle at X,Y)";
  return false;
}

// Writes the exact line ParseToggleRequest reads back to the same request, which the client sends
// and the tests compare against.
std::string ToggleRequestLine(const ToggleRequest& request) {
  switch (request.action) {
    case ToggleAction::kPlace:
      return "toggle place";
    case ToggleAction::kAt:
      return "toggle at " + std::to_string(request.at.x) + "," + std::to_string(request.at.y);
    case ToggleAction::kToggle:
      break;
  }
  return "toggle";
}

ToggleSocketPlace ToggleSocketPlaceFor(const char* runtimeDir, const char* waylandDisplay,
                                       const char* x11Display, uid_t uid) {
  ToggleSocketPlace place;
  // An unset or empty runtime folder both mean fallback.
  place.fallbackFolder = !runtimeDir || !*runtimeDir;
  // Trailing slashes are then stripped, but a lone "/" is kept.
  place.folder = place.fallbackFolder ? "/tmp/quenlo-" + std::to_string(uid) : runtimeDir;
  while (place.folder.size() > 1 && place.folder.back() == '/') place.folder.pop_back();
  const std::string base = place.folder + "/quenlo" + DisplayPiece(waylandDisplay, x11Display);
  place.socketPath = base + ".sock";
  place.lockPath = base + ".lock";
  return place;
}

ToggleSocketPlace ToggleSocketPlaceHere() {
  return ToggleSocketPlaceFor(std::getenv("XDG_RUNTIME_DIR"), std::getenv("WAYLAND_DISPLAY"),
                              std::getenv("DISPLAY"), getuid());
}

bool PrepareToggleSocketFolder(const ToggleSocketPlace& place, std::string& error) {
  // mkdir only for the fallback folder. EEXIST is accepted, and the existing entry is then checked
  // like any folder.
  if (place.fallbackFolder && mkdir(place.folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = SystemError("cannot make " + place.folder);
    return false;
  }
  struct stat folder {};
  // lstat does not follow a symbolic link, so a link at the folder's path fails the S_ISDIR test.
  if (lstat(place.folder.c_str(), &folder) != 0) {
    error = SystemError("cannot use " + place.folder);
    return false;
  }
  if (!S_ISDIR(folder.st_mode)) {
    error = place.folder + " is not a folder";
    return false;
  }
  // The owner check applies to the runtime and fallback folders alike.
  if (folder.st_uid != getuid()) {
    error = place.folder + " belongs to another user";
    return false;
  }
  if (place.fallbackFolder && (folder.st_mode & 077) != 0) {
    error = place.folder + " may be entered by other users (its mode must be 0700)";
    return false;
  }
  sockaddr_un address;
  // Ends with the path length check; the address itself is discarded.
  return SocketAddressFor(place.socketPath, address, error);
}

std::unique_ptr<ToggleServer> ToggleServer::Listen(const ToggleSocketPlace& place, Outcome& outcome,
                                                   std::string& error) {
  // Stays kFailed unless a later step sets kOtherInstance or kListening.
  outcome = Outcome::kFailed;
  if (!PrepareToggleSocketFolder(place, error)) return nullptr;
  sockaddr_un address;
  if (!SocketAddressFor(place.socketPath, address, error)) return nullptr;

  // From here on, an early return destroys the server, which closes whatever descriptors it has.
  // socketPath_ is set only after bind, so the destructor unlinks only a file this server made.
  std::unique_ptr<ToggleServer> server(new ToggleServer);
  // O_NOFOLLOW makes the open fail when the lock path is a symbolic link.
  server->lockFd_ = open(place.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (server->lockFd_ < 0) {
    error = SystemError("cannot open " + place.lockPath);
    return nullptr;
  }
  // LOCK_NB returns at once. EWOULDBLOCK means another open of the file holds the lock.
  if (flock(server->lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      outcome = Outcome::kOtherInstance;
      error = "another quenlo owns " + place.socketPath;
    } else {
      error = SystemError("cannot lock " + place.lockPath);
    }
    return nullptr;
  }
  // The lock is ours: a socket file there is a dead instance's.
  if (unlink(place.socketPath.c_str()) != 0 && errno != ENOENT) {
    error = SystemError("cannot remove the old " + place.socketPath);
    return nullptr;
  }
  server->listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (server->listenFd_ < 0) {
    error = SystemError("socket");
    return nullptr;
  }
  if (bind(server->listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    error = SystemError("cannot listen at " + place.socketPath);
    return nullptr;
  }
  server->socketPath_ = place.socketPath;
  // bind made the file with the umask's mode; the folder keeps others out until this is done.
  if (chmod(place.socketPath.c_str(), 0600) != 0 || listen(server->listenFd_, 8) != 0) {
    error = SystemError("cannot listen at " + place.socketPath);
    return nullptr;
  }
  outcome = Outcome::kListening;
  return server;
}

ToggleServer::~ToggleServer() {
  // The socket is unlinked before the lock descriptor closes. While the lock is held no one else
  // binds here, so this unlink cannot remove a newer instance's socket.
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
  if (listenFd_ >= 0) close(listenFd_);
  if (lockFd_ >= 0) close(lockFd_);
}

void ToggleServer::AnswerPending(const std::function<std::string(const ToggleRequest&)>& handler) {
  for (;;) {
    // The listening socket is non-blocking, so accept4 fails with EAGAIN once no connection waits,
    // which ends the loop. Accepted sockets are made non-blocking for ReadLine and SendLine.
    const int connection = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
      // An interrupted call or a peer that gave up before being accepted just moves on to the next
      // connection.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN: nobody else waits
    }
    Answer(connection, handler);
    // The connection closes after one answer, whatever the peer sent after its line.
    close(connection);
  }
}

void ToggleServer::Answer(int connection,
                          const std::function<std::string(const ToggleRequest&)>& handler) {
  // The answer has a time limit of its own: a read that used up its limit still gets one.
  const auto sendAnswer = [connection](const std::string& answer) {
    SendLine(connection, answer, MonotonicMs() + kReadLimitMs);
  };
  uid_t peer = 0;
  // The user is checked before any byte is read, so another user's request never reaches the
  // parser or the handler. A failed getsockopt counts as another user.
  if (!PeerUser(connection, peer) || peer != getuid()) {
    sendAnswer("refused: this quenlo belongs to another user");
    return;
  }
  std::string line, error;
  ToggleRequest request;
  if (!ReadLine(connection, MonotonicMs() + kReadLimitMs, line, error) ||
      !ParseToggleRequest(line, request, error)) {
    sendAnswer("error: " + error);
    return;
  }
  // The handler's answer goes out as it is; SendLine cuts it to the line limit.
  sendAnswer(handler(request));
}

ToggleClientResult SendToggleRequest(const std::string& socketPath, const ToggleRequest& request,
                                     int limitMs, std::string& answer, std::string& error) {
  answer.clear();
  sockaddr_un address;
  if (!SocketAddressFor(socketPath, address, error)) return ToggleClientResult::kFailed;
  // The socket stays blocking until after connect, so connect completes without EINPROGRESS
  // handling.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = SystemError("socket");
    return ToggleClientResult::kFailed;
  }
  const auto finish = [fd](ToggleClientResult result) {
    close(fd);
    return result;
  };
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    const int cause = errno;
    error = SystemError("cannot connect to " + socketPath);
    // ENOENT means there is no file. ECONNREFUSED means a file nobody listens on, as a dead
    // instance leaves.
    if (cause == ENOENT || cause == ECONNREFUSED) return finish(ToggleClientResult::kNotRunning);
    if (cause == EACCES || cause == EPERM) {
      error = "no permission to connect to " + socketPath + " (another user's quenlo)";
      return finish(ToggleClientResult::kRefused);
    }
    return finish(ToggleClientResult::kFailed);
  }
  uid_t peer = 0;
  // Checked before sending, so the request never reaches another user's listener.
  if (!PeerUser(fd, peer) || peer != getuid()) {
    error = "the quenlo listening at " + socketPath + " belongs to another user";
    return finish(ToggleClientResult::kRefused);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  // One deadline covers both sending and waiting for the answer.
  const std::int64_t deadline = MonotonicMs() + limitMs;
  SendLine(fd, ToggleRequestLine(request), deadline);
  if (!ReadLine(fd, deadline, answer, error)) {
    error = "no answer from the quenlo at " + socketPath + ": " + error;
    return finish(ToggleClientResult::kFailed);
  }
  // Only "refused:" answers become kRefused. An "error:" answer is still kAnswered and is left for
  // the caller to judge.
  if (answer.rfind("refused:", 0) == 0) {
    error = answer;
    return finish(ToggleClientResult::kRefused);
  }
  return finish(ToggleClientResult::kAnswered);
}

}  // namespace quenlo
