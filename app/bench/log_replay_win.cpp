// quenlo-log-replay.exe: how long a drawing run's log costs. Replays the log of a finished run
// (the text of the main window's log box, UTF-8) into a log box made like the main window's,
// piece by piece as the drawing run writes it (the start text, then two pieces per stroke, then
// the two end texts), letting the box repaint after each piece as it does during a run's
// pauses, and prints: "pieces N milliseconds T".
//
//   quenlo-log-replay LOG.txt [REPEATS]    (REPEATS: replays averaged, default 5)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/desktop_win.h"
#include "drawing/precision_timer_win.h"

namespace {

// The pieces in the order the drawing run writes them; the first one replaces the log.
std::vector<std::string> LogPieces(const std::string& fileText) {
  std::vector<std::string> pieces;
  std::string text = fileText;
  if (text.size() >= 2 && text.back() == '\n' && text[text.size() - 2] != '\r') text.pop_back();
  const std::string& log = text;  // as read, less a final line break of the file
  const std::string endMark = "\r\n结束作画";
  const std::size_t strokesStart = log.find("\r\n\r\n", log.find("\r\n\r\n") + 4);
  const std::size_t end = log.find(endMark);
  if (strokesStart == std::string::npos || end == std::string::npos) return pieces;
  pieces.push_back(log.substr(0, strokesStart + 4));
  std::size_t at = strokesStart + 4;
  while (at < end) {
    const std::size_t dash = log.find(")-", at);
    if (dash == std::string::npos || dash >= end) break;
    pieces.push_back(log.substr(at, dash + 2 - at));  // "N:(x,y)-"
    at = dash + 2;
    const std::size_t lineEnd = log.find("\r\n", at);
    if (lineEnd == std::string::npos || lineEnd > end) break;
    pieces.push_back(log.substr(at, lineEnd + 2 - at));  // "COUNT-(x,y)\r\n"
    at = lineEnd + 2;
  }
  const std::size_t totals = log.find("\r\n共画点数", end);
  pieces.push_back(log.substr(end, totals - end));
  if (totals != std::string::npos) pieces.push_back(log.substr(totals));
  return pieces;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: quenlo-log-replay LOG.txt [REPEATS]\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> pieces = LogPieces(text.str());
  if (pieces.size() < 3) {
    std::fputs("quenlo-log-replay: no drawing log in the file\n", stderr);
    return 1;
  }
  const int repeats = argc > 2 ? _wtoi(argv[2]) : 5;
  const HWND box = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_OVERLAPPEDWINDOW | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
      0, 0, 192, 312, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
  quenlo::PrecisionTimer timer;
  quenlo::WindowsDesktop desktop(timer, [box] { return box; });
  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int repeat = 0; repeat < repeats; ++repeat) {
    desktop.ReplaceLog(pieces.front());
    quenlo::PumpPendingMessages();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      desktop.AppendLog(pieces[i]);
      quenlo::PumpPendingMessages();
    }
  }
  QueryPerformanceCounter(&stop);
  const double milliseconds =
      (stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart / (repeats > 0 ? repeats : 1);
  std::printf("pieces %u milliseconds %.1f\n", static_cast<unsigned>(pieces.size()), milliseconds);
  DestroyWindow(box);
  return 0;
}
