// quenlo-log-replay.exe: how long a drawing run's log costs. Replays a finished run (the text
// of the main window's log box, UTF-8) twice in a window made like the main window's log box
// (a child edit box, the controls' font): once with the log, piece by piece as the drawing run
// writes it (the start text, two pieces per stroke, the two end texts), with the run's pauses
// between the pieces (one Wait with DELAY per point after a stroke's first), and once with the
// pauses alone. The difference is the log's cost; the pauses pump messages, so the box's
// repainting is counted where the run does it. Prints:
//   "pieces N pauses P with_log_ms A pauses_only_ms B log_ms A-B"
//
//   quenlo-log-replay LOG.txt [DELAY]    (DELAY: the pause in microseconds, default 1)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dpi_win.h"
#include "drawing/desktop_win.h"
#include "drawing/precision_timer_win.h"

namespace {

struct Piece {
  std::string text;
  int pausesBefore = 0;  // pauses of the stroke that this piece ends
};

// The pieces in the order the drawing run writes them; the first one replaces the log.
std::vector<Piece> LogPieces(std::string log) {
  std::vector<Piece> pieces;
  if (log.size() >= 2 && log.back() == '\n' && log[log.size() - 2] != '\r') log.pop_back();
  const std::size_t strokesStart = log.find("\r\n\r\n", log.find("\r\n\r\n") + 4);
  const std::size_t end = log.find("\r\n结束作画");
  if (strokesStart == std::string::npos || end == std::string::npos) return pieces;
  pieces.push_back({log.substr(0, strokesStart + 4)});
  std::size_t at = strokesStart + 4;
  while (at < end) {
    const std::size_t dash = log.find(")-", at);
    if (dash == std::string::npos || dash >= end) break;
    pieces.push_back({log.substr(at, dash + 2 - at)});  // "N:(x,y)-"
    at = dash + 2;
    const std::size_t lineEnd = log.find("\r\n", at);
    if (lineEnd == std::string::npos || lineEnd > end) break;
    const int count = std::atoi(log.c_str() + at);  // "COUNT-(x,y)\r\n"
    pieces.push_back({log.substr(at, lineEnd + 2 - at), count > 1 ? count - 1 : 0});
    at = lineEnd + 2;
  }
  const std::size_t totals = log.find("\r\n共画点数", end);
  pieces.push_back({log.substr(end, totals - end)});
  if (totals != std::string::npos) pieces.push_back({log.substr(totals)});
  return pieces;
}

double Replay(const std::vector<Piece>& pieces, bool withLog, std::int64_t delay,
              quenlo::PrecisionTimer& timer, quenlo::WindowsDesktop& desktop) {
  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (const Piece& piece : pieces) {
    for (int i = 0; i < piece.pausesBefore; ++i) timer.Wait(delay);
    if (!withLog) continue;
    if (&piece == &pieces.front()) {
      desktop.ReplaceLog(piece.text);
    } else {
      desktop.AppendLog(piece.text);
    }
  }
  timer.Wait(0);
  QueryPerformanceCounter(&stop);
  return (stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: quenlo-log-replay LOG.txt [DELAY]\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<Piece> pieces = LogPieces(text.str());
  if (pieces.size() < 3) {
    std::fputs("quenlo-log-replay: no drawing log in the file\n", stderr);
    return 1;
  }
  const std::int64_t delay = argc > 2 ? _wtoi(argv[2]) : 1;
  const HWND parent =
      CreateWindowExW(0, L"STATIC", L"log replay", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 260, 360,
                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const HWND box = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_LEFT | ES_AUTOVSCROLL | WS_VSCROLL, 0,
      0, 192, 312, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
  const quenlo::FontHandle font = quenlo::CreateControlFont(96, L"该图有黑点絵を広げる");
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  quenlo::PrecisionTimer timer;
  quenlo::WindowsDesktop desktop(timer, [box] { return box; });
  int pauses = 0;
  for (const Piece& piece : pieces) pauses += piece.pausesBefore;
  Replay(pieces, true, delay, timer, desktop);  // warm-up: fonts, first paints
  const double withLog = Replay(pieces, true, delay, timer, desktop);
  const double pausesOnly = Replay(pieces, false, delay, timer, desktop);
  std::printf("pieces %u pauses %d with_log_ms %.1f pauses_only_ms %.1f log_ms %.1f\n",
              static_cast<unsigned>(pieces.size()), pauses, withLog, pausesOnly,
              withLog - pausesOnly);
  DestroyWindow(parent);
  return 0;
}
