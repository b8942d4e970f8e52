/*
 * Exercises the toggle protocol end to end: ParseToggleRequest and ToggleRequestLine as a pair,
 * the path choice of ToggleSocketPlaceFor, and a real ToggleServer in a temporary folder for this
 * process. The ToggleSocketTest fixture makes that folder in SetUp and removes it in TearDown, so
 * any socket or lock file a test leaves behind goes with it. Most tests share the Serve pattern.
 * The client blocks on a thread of its own while the main thread polls the listening descriptor
 * and calls AnswerPending. Its handler counts requests in handled_ and echoes "did " plus the
 * request line.
 */
#include "app/toggle_socket_linux.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/toggle_command_linux.h"

namespace quenlo {
namespace {

namespace fs = std::filesystem;

// Each row gives a line, whether it parses, and what it parses to. Invalid rows leave action and
// point at their defaults. The refused rows show that parsing is exact: no trimming, no case
// folding, no '+' or hex, exactly one comma, and each coordinate within plus or minus 1,000,000,
// so "1000001" and a 20-digit number both fail.
TEST(ToggleRequestTest, ReadsTheThreeFormsAndRefusesEverythingElse) {
  const struct {
    std::string line;
    bool valid;
    ToggleAction action;
    std::int32_t x, y;
  } cases[] = {
      {"toggle", true, ToggleAction::kToggle, 0, 0},
      {"toggle place", true, ToggleAction::kPlace, 0, 0},
      {"toggle at 12,34", true, ToggleAction::kAt, 12, 34},
      {"toggle at -5,0", true, ToggleAction::kAt, -5, 0},
      {"toggle at 1000000,-1000000", true, ToggleAction::kAt, 1000000, -1000000},
      {"", false, {}, 0, 0},
      {"toggle ", false, {}, 0, 0},
      {"TOGGLE", false, {}, 0, 0},
      {" toggle", false, {}, 0, 0},
      {"toggle\r", false, {}, 0, 0},
      {std::string("toggle\0", 7), false, {}, 0, 0},
      {"toggle\xc3\xa9", false, {}, 0, 0},
      {"toggle place now", false, {}, 0, 0},
      {"toggle at", false, {}, 0, 0},
      {"toggle at 1", false, {}, 0, 0},
      {"toggle at 1,", false, {}, 0, 0},
      {"toggle at ,1", false, {}, 0, 0},
      {"toggle at 1,2,3", false, {}, 0, 0},
      {"toggle at 1, 2", false, {}, 0, 0},
      {"toggle at +1,2", false, {}, 0, 0},
      {"toggle at --1,2", false, {}, 0, 0},
      {"toggle at -,2", false, {}, 0, 0},
      {"toggle at 1000001,0", false, {}, 0, 0},
      {"toggle at 99999999999999999999,0", false, {}, 0, 0},
      {"toggle at 0x10,0", false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    // One test covers every row, so the trace names the line that failed.
    SCOPED_TRACE("line: '" + c.line + "'");
    ToggleRequest request;
    std::string error;
    EXPECT_EQ(ParseToggleRequest(c.line, request, error), c.valid);
    if (!c.valid) {
      // A refusal must always carry a reason, because the server sends it back as "error: "
      // followed by this text.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(request.action, c.action);
    if (c.action == ToggleAction::kAt) {
      EXPECT_EQ(request.at.x, c.x);
      EXPECT_EQ(request.at.y, c.y);
    }
    // What the command sends is what the instance reads.
    EXPECT_EQ(ToggleRequestLine(request), c.line);
  }
}

// The rows trace the naming rules. Trailing slashes on the runtime folder are dropped, and an
// empty WAYLAND_DISPLAY falls back to DISPLAY. Any character other than a letter, digit, '.' or
// '-' becomes '_', so ":99.0" gives "_99.0". No display at all gives plain "quenlo.sock". An unset
// or empty runtime folder switches to /tmp/quenlo-UID with fallbackFolder set.
TEST(ToggleSocketPlaceTest, RuntimeFolderElseAPrivateFolderPerUserNamedByTheDisplay) {
  const struct {
    const char* runtime;
    const char* wayland;
    const char* x11;
    const char* socket;
    bool fallback;
  } cases[] = {
      {"/run/user/1000", "wayland-1", ":0", "/run/user/1000/quenlo-wayland-1.sock", false},
      {"/run/user/1000/", nullptr, ":0", "/run/user/1000/quenlo-_0.sock", false},
      {"/run/user/1000", "", ":99.0", "/run/user/1000/quenlo-_99.0.sock", false},
      {"/run/user/1000", "/tmp/w/x y", nullptr, "/run/user/1000/quenlo-_tmp_w_x_y.sock", false},
      {"/run/user/1000", nullptr, nullptr, "/run/user/1000/quenlo.sock", false},
      {nullptr, nullptr, ":0", "/tmp/quenlo-1000/quenlo-_0.sock", true},
      {"", "wayland-0", nullptr, "/tmp/quenlo-1000/quenlo-wayland-0.sock", true},
  };
  for (const auto& c : cases) {
    const ToggleSocketPlace place = ToggleSocketPlaceFor(c.runtime, c.wayland, c.x11, 1000);
    EXPECT_EQ(place.socketPath, c.socket);
    EXPECT_EQ(place.fallbackFolder, c.fallback) << c.socket;
    // The lock file sits beside the socket with the same base name; 5 is the length of ".sock".
    EXPECT_EQ(place.lockPath, place.socketPath.substr(0, place.socketPath.size() - 5) + ".lock");
  }
  // A display name cannot make the path longer than a socket allows.
  const std::string longName(500, 'w');
  // The 500-character name is cut to 40 characters, so the path is "/run/user/1/quenlo-" plus 40
  // characters plus ".sock", which is 64 bytes.
  EXPECT_LT(ToggleSocketPlaceFor("/run/user/1", longName.c_str(), nullptr, 1).socketPath.size(),
            sizeof(sockaddr_un::sun_path));
}

class ToggleSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by the process ID so that separate test processes do not share sockets.
    // Whatever an earlier run with the same ID left there is removed first.
    folder_ = fs::temp_directory_path() / ("quenlo_toggle_test_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Owner-only mode keeps other users out of the folder; the other-user test widens it on
    // purpose.
    fs::permissions(folder_, fs::perms::owner_all);
    // With the test folder as runtime folder and DISPLAY ":7", the socket is
    // "<folder>/quenlo-_7.sock" and fallbackFolder is false, so the folder gets no mode check.
    place_ = ToggleSocketPlaceFor(folder_.c_str(), nullptr, ":7", getuid());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Fails the test with the server's error unless it listens, but still returns the pointer so
  // callers can ASSERT on it.
  std::unique_ptr<ToggleServer> Listen() {
    ToggleServer::Outcome outcome;
    std::string error;
    auto server = ToggleServer::Listen(place_, outcome, error);
    EXPECT_EQ(outcome, ToggleServer::Outcome::kListening) << error;
    return server;
  }

  // Runs `client` on a thread of its own while `server` answers (each request's answer is
  // "did " and its line), and returns when the client is done.
  void Serve(ToggleServer& server, const std::function<void()>& client) {
    // Atomic because the client thread writes it while the main thread reads it.
    std::atomic<bool> done{false};
    std::thread peer([&] {
      client();
      done = true;
    });
    while (!done) {
      pollfd readable{server.ListenFd(), POLLIN, 0};
      // The 20 ms poll only paces the loop. AnswerPending returns at once when nobody waits
      // because the listening socket is non-blocking, so the loop ends within about 20 ms of the
      // client finishing.
      poll(&readable, 1, 20);
      server.AnswerPending([this](const ToggleRequest& request) {
        ++handled_;
        return "did " + ToggleRequestLine(request);
      });
    }
    peer.join();
  }

  // Sends raw bytes (then ends its side when `endAfter`) and reads until the instance closes.
  std::string RawExchange(const std::string& bytes, bool endAfter = true) {
    // A raw client instead of SendToggleRequest, so it can send bytes the real client never would.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, place_.socketPath.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      close(fd);
      return "no connection";
    }
    // MSG_NOSIGNAL keeps a server that already closed from raising SIGPIPE in the test process.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Shutting the write side lets the server see end of input, so a line without '\n' is reported
    // as cut short at once instead of after the read limit.
    if (endAfter) shutdown(fd, SHUT_WR);
    // Reads until the server closes its end after its single answer.
    std::string answer;
    char buffer[256];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof(buffer), 0)) > 0) answer.append(buffer, got);
    close(fd);
    return answer;
  }

  fs::path folder_;
  ToggleSocketPlace place_;
  int handled_ = 0;
};

TEST_F(ToggleSocketTest, EachRequestReachesTheHandlerAndItsAnswerComesBack) {
  auto server = Listen();
  ASSERT_TRUE(server);
  struct stat file {};
  ASSERT_EQ(stat(place_.socketPath.c_str(), &file), 0);
  EXPECT_TRUE(S_ISSOCK(file.st_mode));
  // Only the owner may connect, whatever the umask, because Listen sets the file's mode after
  // bind.
  EXPECT_EQ(file.st_mode & 0777, 0600u);

  const ToggleRequest requests[] = {
      {ToggleAction::kToggle, {}}, {ToggleAction::kPlace, {}}, {ToggleAction::kAt, {-3, 70}}};
  for (const ToggleRequest& request : requests) {
    std::string answer, error;
    ToggleClientResult result = ToggleClientResult::kFailed;
    // Each request gets its own Serve, since each client call is one connection.
    Serve(*server,
          [&] { result = SendToggleRequest(place_.socketPath, request, 2000, answer, error); });
    EXPECT_EQ(result, ToggleClientResult::kAnswered) << error;
    EXPECT_EQ(answer, "did " + ToggleRequestLine(request));
  }
  EXPECT_EQ(handled_, 3);
  server.reset();
  // The server's destructor unlinks the file.
  EXPECT_FALSE(fs::exists(place_.socketPath)) << "the socket file outlived its instance";
}

// Each row is raw bytes plus the start of the expected answer, which is the reader's or parser's
// message after "error: ". The "" and "toggle" rows reach end of input because RawExchange shuts
// its write side. The row of kMaxToggleLine 'x' bytes is refused because a line may hold at most
// kMaxToggleLine minus one bytes before its '\n'.
TEST_F(ToggleSocketTest, BadRequestsGetAnErrorAndTheHandlerNeverSeesThem) {
  auto server = Listen();
  ASSERT_TRUE(server);
  const struct {
    std::string bytes;
    const char* expected;  // the answer's beginning
  } cases[] = {
      {"\n", "error: unknown request"},
      {"toggle", "error: the line ended without a line break"},
      {"", "error: the line ended without a line break"},
      {"toggle at 5\n", "error: the point"},
      {std::string("toggle\0\n", 8), "error: the request is not printable"},
      {std::string("\xff\xfe\x00\x01garbage\n", 12), "error: the request is not printable"},
      {std::string(kMaxToggleLine, 'x') + "\n", "error: the line is longer"},
      {std::string(100000, 't'), "error: the line is longer"},
      {"show\n", "error: unknown request"},
  };
  for (const auto& c : cases) {
    std::string answer;
    Serve(*server, [&] { answer = RawExchange(c.bytes); });
    // rfind at position 0 tests for a prefix.
    EXPECT_EQ(answer.rfind(c.expected, 0), 0u) << "answer: " << answer;
    // Every answer ends in '\n', and SendLine cuts it to kMaxToggleLine bytes in all.
    EXPECT_EQ(answer.back(), '\n');
    EXPECT_LE(answer.size(), kMaxToggleLine);
  }
  EXPECT_EQ(handled_, 0);
  // Bytes after the first line do not make a second request.
  std::string answer;
  Serve(*server, [&] { answer = RawExchange("toggle\ntoggle place\n"); });
  // The server reads only up to the first '\n', so "toggle place" is dropped and the handler runs
  // once.
  EXPECT_EQ(answer, "did toggle\n");
  EXPECT_EQ(handled_, 1);
}

// AnswerPending is called directly, not through Serve, because the stalled peer lives on this
// thread and never sends a line break. The server's ReadLine gives up after kReadLimitMs, and
// three times that allows for scheduling.
TEST_F(ToggleSocketTest, AStalledPeerHoldsTheInstanceNoLongerThanTheReadLimit) {
  auto server = Listen();
  ASSERT_TRUE(server);
  const int stalled = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, place_.socketPath.c_str());
  ASSERT_EQ(connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  send(stalled, "tog", 3, 0);  // and nothing more, connection kept open
  const auto start = std::chrono::steady_clock::now();
  server->AnswerPending([](const ToggleRequest&) { return std::string("did"); });
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(ToggleServer::kReadLimitMs * 3));
  char buffer[128] = {};
  // The error answer has a time limit of its own, so it still arrives after the read used up its
  // whole limit.
  ASSERT_GT(recv(stalled, buffer, sizeof(buffer) - 1, 0), 0);
  EXPECT_EQ(std::string(buffer).rfind("error: no whole line", 0), 0u) << buffer;
  close(stalled);
  // The next peer is served as usual.
  std::string answer, error;
  // A default ToggleRequest is plain "toggle". The answer is compared without '\n' because the
  // client's ReadLine strips it.
  Serve(*server, [&] { SendToggleRequest(place_.socketPath, {}, 2000, answer, error); });
  EXPECT_EQ(answer, "did toggle");
}

TEST_F(ToggleSocketTest, ADeadInstancesSocketIsReplacedALiveOneIsNotTaken) {
  std::string answer, error;
  // No socket file at all.
  EXPECT_EQ(SendToggleRequest(place_.socketPath, {}, 500, answer, error),
            ToggleClientResult::kNotRunning);
  // A socket file left by an instance that died: bound, and nobody listens.
  {
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, place_.socketPath.c_str());
    // Binding makes the socket file, and closing without listen leaves it behind. Connecting then
    // fails with ECONNREFUSED, which the client reports as kNotRunning, the same as a missing
    // file.
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(dead);
  }
  ASSERT_TRUE(fs::exists(place_.socketPath));
  EXPECT_EQ(SendToggleRequest(place_.socketPath, {}, 500, answer, error),
            ToggleClientResult::kNotRunning)
      << error;

  // This succeeds because nobody holds the lock file, and Listen unlinks the stale file before
  // binding.
  auto first = Listen();
  ASSERT_TRUE(first);
  ToggleServer::Outcome outcome;
  // A second Listen fails even in the same process. It opens the lock file anew, and flock on that
  // new open file conflicts with the first server's lock.
  EXPECT_FALSE(ToggleServer::Listen(place_, outcome, error));
  EXPECT_EQ(outcome, ToggleServer::Outcome::kOtherInstance);
  EXPECT_NE(error.find(place_.socketPath), std::string::npos) << error;
  Serve(*first, [&] { SendToggleRequest(place_.socketPath, {}, 2000, answer, error); });
  EXPECT_EQ(answer, "did toggle") << "the second instance took the first one's socket";
  // The lock goes with the instance: the next one listens.
  first.reset();
  // Dropping the first server closes its lock descriptor, which releases the flock.
  EXPECT_TRUE(Listen());
}

// Builds a fallback place by hand under the test folder, so the mkdir, mode and type checks run
// without touching /tmp/quenlo-UID.
TEST_F(ToggleSocketTest, TheFallbackFolderIsPrivateOrRefused) {
  ToggleSocketPlace place = place_;
  place.fallbackFolder = true;
  place.folder = (folder_ / "made").string();
  place.socketPath = place.folder + "/quenlo.sock";
  std::string error;
  ASSERT_TRUE(PrepareToggleSocketFolder(place, error)) << error;
  EXPECT_EQ(fs::status(place.folder).permissions(), fs::perms::owner_all);
  // The second call finds the folder already there (EEXIST) and accepts it while it is still
  // owner-only.
  EXPECT_TRUE(PrepareToggleSocketFolder(place, error)) << "an existing private folder: " << error;

  // Any group or other bit refuses a fallback folder; here it is only others' execute bit.
  fs::permissions(place.folder, fs::perms::owner_all | fs::perms::others_exec);
  EXPECT_FALSE(PrepareToggleSocketFolder(place, error));
  EXPECT_NE(error.find("0700"), std::string::npos) << error;

  place.folder = (folder_ / "a-file").string();
  // A plain file at the folder's path fails the S_ISDIR test that follows lstat.
  std::ofstream(place.folder).put('x');
  EXPECT_FALSE(PrepareToggleSocketFolder(place, error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;

  // place_ is not a fallback place, so its folder passes and only the final length check can fail.
  // The 120-character name alone is longer than sun_path's 108 bytes on Linux.
  place = place_;
  place.socketPath = place.folder + "/" + std::string(120, 's') + ".sock";
  EXPECT_FALSE(PrepareToggleSocketFolder(place, error));
  EXPECT_NE(error.find("longer than a Unix socket allows"), std::string::npos) << error;
}

// Runs the whole command, from argument parsing to exit status, with out and err captured instead
// of printed. A row with listening false drops the server first, which unlinks its socket so the
// command finds no file, and listens again afterwards. An empty err piece always matches, since
// find("") is 0.
TEST_F(ToggleSocketTest, TheCommandsExitStatusAndMessages) {
  const struct {
    std::vector<std::string> arguments;
    bool listening;
    int status;
    const char* out;
    const char* err;  // a piece of standard error
  } cases[] = {
      {{"--toggle"}, true, kToggleAnswered, "did toggle\n", ""},
      {{"--toggle", "--place"}, true, kToggleAnswered, "did toggle place\n", ""},
      {{"--toggle", "--at", "10,-20"}, true, kToggleAnswered, "did toggle at 10,-20\n", ""},
      {{"--at=7,8", "--toggle"}, true, kToggleAnswered, "did toggle at 7,8\n", ""},
      {{"--toggle"}, false, kToggleNotRunning, "", "Quenlo is not running"},
      {{"--toggle", "--at", "10"}, true, kToggleUsage, "", "--at needs X,Y"},
      {{"--toggle", "--at"}, true, kToggleUsage, "", "unknown argument"},
      {{"--toggle", "--place", "--at", "1,2"}, true, kToggleUsage, "", "exclude each other"},
      {{"--toggle", "picture.png"}, true, kToggleUsage, "", "unknown argument"},
  };
  auto server = Listen();
  ASSERT_TRUE(server);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    if (!c.listening) server.reset();
    std::string out, err;
    int status = -1;
    const auto run = [&] { status = RunToggleCommand(c.arguments, place_, out, err); };
    // Serve needs a server to answer. Without one, the command runs on this thread and gets
    // kNotRunning straight away.
    server ? Serve(*server, run) : run();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out, c.out);
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    if (!c.listening) server = Listen();
  }
  // An answer that says the instance did not do it is a failure of the command.
  std::string out, err;
  int status = -1;
  // The command runs on its own thread while this thread waits up to two seconds for its
  // connection and then answers with an error line.
  std::thread peer([&] { status = RunToggleCommand({"--toggle"}, place_, out, err); });
  pollfd readable{server->ListenFd(), POLLIN, 0};
  poll(&readable, 1, 2000);
  server->AnswerPending([](const ToggleRequest&) { return std::string("error: busy"); });
  peer.join();
  // An "error:" answer is a kAnswered result for the client but exit status kToggleFailed for the
  // command.
  EXPECT_EQ(status, kToggleFailed);
  EXPECT_NE(err.find("error: busy"), std::string::npos) << err;
  // Without XDG_RUNTIME_DIR the message says where it looked.
  ToggleSocketPlace fallback = ToggleSocketPlaceFor(nullptr, nullptr, ":7", 4242);
  // Only the socket path is pointed at a missing file. folder and fallbackFolder stay as
  // ToggleSocketPlaceFor set them, so the message names /tmp/quenlo-4242 and the command never
  // creates that folder.
  fallback.socketPath = (folder_ / "missing.sock").string();
  EXPECT_EQ(RunToggleCommand({"--toggle"}, fallback, out, err), kToggleNotRunning);
  EXPECT_NE(err.find("XDG_RUNTIME_DIR is not set: looked in /tmp/quenlo-4242"), std::string::npos)
      << err;
}

// Both ends refuse a peer of another user, even where the file modes let it connect. Needs
// root, to run one end as another user.
TEST_F(ToggleSocketTest, APeerOfAnotherUserIsRefusedByBothEnds) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 65534;
  // The folder, and below the socket file, are opened to everyone, so the other user's connect
  // gets past file modes and any refusal can come only from the peer-credential check.
  fs::permissions(folder_, fs::perms::all);
  auto server = Listen();
  ASSERT_TRUE(server);
  chmod(place_.socketPath.c_str(), 0666);
  int childStatus = -1;
  Serve(*server, [&] {
    // The child sends "toggle" as the other user and exits 0 only when the answer starts with
    // "refused:". _exit keeps the child from running the parent's exit handlers and test teardown.
    const pid_t child = fork();
    if (child == 0) {
      if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0)
        _exit(10);
      const std::string answer = RawExchange("toggle\n");
      _exit(answer.rfind("refused:", 0) == 0 ? 0 : 11);
    }
    waitpid(child, &childStatus, 0);
  });
  EXPECT_TRUE(WIFEXITED(childStatus));
  EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the instance answered another user";
  EXPECT_EQ(handled_, 0);

  // The command does not talk to a listener of another user.
  const std::string foreign = (folder_ / "foreign.sock").string();
  int ready[2];
  // The pipe tells the parent that the listener has bound and is listening, so the client does not
  // connect before the socket exists.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t listener = fork();
  if (listener == 0) {
    // The group is dropped before the user, because once the user ID is no longer root the process
    // can no longer change its group.
    if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0) _exit(10);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, foreign.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) _exit(12);
    chmod(foreign.c_str(), 0666);
    listen(fd, 1);
    if (write(ready[1], "r", 1) != 1) _exit(13);
    // The listener exits 0 only when the client closes without sending a byte.
    const int connection = accept(fd, nullptr, nullptr);
    char byte;
    _exit(recv(connection, &byte, 1, 0) == 0 ? 0 : 14);  // nothing was sent before the close
  }
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  std::string answer, error;
  // The client can connect because the file is 0666, but it checks the listener's credentials
  // before sending and refuses.
  EXPECT_EQ(SendToggleRequest(foreign, {}, 2000, answer, error), ToggleClientResult::kRefused);
  EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
  int listenerStatus = -1;
  waitpid(listener, &listenerStatus, 0);
  EXPECT_EQ(WEXITSTATUS(listenerStatus), 0) << "the command sent its request to another user";
}

}  // namespace
}  // namespace quenlo
