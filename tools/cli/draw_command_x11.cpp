// quenlo-cli draw: loads a picture as `process` does and draws its points on the Linux desktop
// with synthetic mouse input, as the program's hotkey does: the same drawing run, the same
// planner or fast strokes, paced on the screen unless --pacing none.
//
// The route (--backend, default auto: drawing_backend.h) is X11 (XTEST) or, on a wlroots
// Wayland compositor, its virtual pointer (desktop_wlroots.h), or on KDE Plasma KWin's fake input
// (desktop_kde.h). --at X,Y draws at once with the
// picture's top-left at that screen point; --hotkey (X11 only: Wayland has no global keys)
// waits for the hotkey (F5, or the next free candidate) and draws at the pointer. During a run
// the hotkey and Esc stop it. SIGINT and SIGTERM stop it too; the left button is released on
// every path, since the X server keeps a button pressed through XTEST down after its client has
// gone.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <type_traits>

#include "drawing/desktop_x11.h"
#include "drawing/drawing_backend_linux.h"
#include "drawing/drawing_run.h"
#include "drawing/global_keys_x11.h"
#ifdef QUENLO_HAVE_WAYLAND
#include "drawing/desktop_wlroots.h"
#endif
#ifdef QUENLO_HAVE_KDE
#include "drawing/desktop_kde.h"
#endif
#include "tools/cli/commands.h"
#include "tools/cli/picture_options.h"
#include "tools/cli/plan_options.h"

namespace quenlo::cli {

const char kDrawUsage[] =
    "usage: quenlo-cli draw (PICTURE | --builtin) [picture options] [STEP ...]\n"
    "                       [--connect N] [--order N] [--nearest N] [--straight 0|1]\n"
    "                       [--fast-strokes] [--tolerance 0|1] [--delay MICROSECONDS]\n"
    "                       (--at X,Y | --hotkey) [--pacing screen|none] [--log]\n"
    "                       [--backend auto|x11|wlroots|kde|portal]\n"
    "Draws the picture's points on the desktop: with --at at once, the picture's top-left\n"
    "at screen point X,Y; with --hotkey at the pointer when the hotkey (F5) is pressed (X11\n"
    "only). The hotkey or Esc stops a run. --backend picks the input route (auto: a Wayland\n"
    "compositor's own, else X11). --pacing screen (the default) waits after each input until the\n"
    "target shows it; --log writes the run's log to standard error. Exit status: 0 drawn,\n"
    "1 stopped or failed, 2 bad arguments. Last line: \"drawn N points, M moves, T ms, W waits,\n"
    "K timeouts\", with fast strokes followed by \", P passes, R chords sent again, I "
    "incomplete\".\n"
    "Defaults: as plan, --delay 1 --pacing screen --backend auto.\n";

namespace {

struct DrawOptions {
  std::string delayText = "1";
  bool at = false;
  ScreenPoint origin;
  bool hotkey = false;
  bool paceOnScreen = true;
  bool log = false;
  DrawingBackend backend = DrawingBackend::kAuto;
};

const std::vector<std::string> kDrawValueOptions = {"--delay", "--at", "--pacing", "--backend"};

bool ParseDrawOptions(const std::vector<std::string>& others, DrawOptions& options,
                      std::string& error) {
  for (std::size_t i = 0; i < others.size(); ++i) {
    const std::string& arg = others[i];
    if (arg == "--hotkey" || arg == "--log") {
      (arg == "--hotkey" ? options.hotkey : options.log) = true;
      continue;
    }
    std::string name;
    std::string value;
    if (arg.rfind("--", 0) != 0 ||
        std::find(kDrawValueOptions.begin(), kDrawValueOptions.end(),
                  arg.substr(0, arg.find('='))) == kDrawValueOptions.end()) {
      error = "unknown option " + arg;
      return false;
    }
    if (!TakeOptionValue(others, i, name, value, error)) return false;
    if (name == "--delay") {
      std::int32_t delay = 0;
      if (!ParseWholeNumberStrictly(value, delay) || delay < 0) {
        error = "--delay needs a whole number of microseconds from 0, not '" + value + "'";
        return false;
      }
      options.delayText = value;
    } else if (name == "--pacing") {
      if (value != "screen" && value != "none") {
        error = "--pacing takes screen or none, not '" + value + "'";
        return false;
      }
      options.paceOnScreen = value == "screen";
    } else if (name == "--backend") {
      if (!ParseDrawingBackend(value, options.backend)) {
        error = "--backend takes auto, x11, wlroots, kde or portal, not '" + value + "'";
        return false;
      }
    } else {
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos ||
          !ParseWholeNumberStrictly(value.substr(0, comma), options.origin.x) ||
          !ParseWholeNumberStrictly(value.substr(comma + 1), options.origin.y)) {
        error = "--at needs X,Y in screen pixels, not '" + value + "'";
        return false;
      }
      options.at = true;
    }
  }
  if (options.at == options.hotkey) {
    error = options.at ? "--at and --hotkey exclude each other" : "give --at X,Y or --hotkey";
    return false;
  }
  return true;
}

// The desktop that the signal handlers reach; set while a desktop is open.
LinuxDesktop* gSignalDesktop = nullptr;
volatile std::sig_atomic_t gSignals = 0;

extern "C" void OnStopSignal(int) {
  // A first signal ends the pause in progress, and the run stops in ordinary context; a second
  // one, when that did not happen, releases the button from here and ends the program.
  if (++gSignals > 1) {
    if (gSignalDesktop) gSignalDesktop->EmergencyRelease();
    std::_Exit(kExitFailed);
  }
  if (gSignalDesktop) gSignalDesktop->InterruptWait();
}

class SignalScope {
 public:
  explicit SignalScope(LinuxDesktop& desktop) {
    gSignalDesktop = &desktop;
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~SignalScope() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    gSignalDesktop = nullptr;
  }
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

 private:
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

// N points: the picture's when the run went to its end, else the points the run reported
// drawn before it stopped (with straight lines, the ends of the runs).
void PrintSummary(const DrawingRun& run, std::size_t picturePoints, std::int64_t moves,
                  std::int32_t milliseconds, bool fastStrokes) {
  const PacingFigures pacing = run.LastRunPacing();
  const long long points =
      run.LastRunStopped() ? run.LastRunPointsDrawn() : static_cast<long long>(picturePoints);
  std::printf("drawn %lld points, %lld moves, %d ms, %lld waits, %lld timeouts", points,
              static_cast<long long>(moves), milliseconds,
              static_cast<long long>(pacing.waits + pacing.nothingNew),
              static_cast<long long>(pacing.timeouts));
  if (fastStrokes) {
    const FastStrokesReport& report = run.LastFastStrokes();
    std::printf(", %d passes, %d chords sent again, %d incomplete", report.passes,
                report.chordsSentAgain, report.incomplete);
  }
  std::printf("\n");
}

}  // namespace

// Draws the picture's points on an open desktop (X11Desktop or WlrootsDesktop).
template <typename RouteDesktop>
int DrawOn(RouteDesktop& desktop, const PictureResult& result, const PlanOptions& planOptions,
           const DrawOptions& drawOptions) {
  constexpr bool kX11 = std::is_same_v<RouteDesktop, X11Desktop>;
  const SignalScope signals(desktop);
  if (drawOptions.log) {
    desktop.SetLogSink([](const std::string& text, bool replace) {
      std::fprintf(stderr, "%s%s", replace ? "\n" : "", text.c_str());
    });
  }
  // The hotkey and Esc stop a run; with --at they are only the stop keys, and a desktop where
  // another program holds every candidate can still draw. Wayland has no global keys.
  std::unique_ptr<X11GlobalKeys> keys;
  if constexpr (kX11) {
    std::string error;
    keys = X11GlobalKeys::Grab(desktop, error);
    if (!keys && drawOptions.hotkey) {
      std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  const std::string hotkeyName = keys ? keys->HotkeyName() : "F5";

  DrawingState state;
  DrawingRun run(desktop, state, result.points, hotkeyName,
                 [&drawOptions] { return drawOptions.delayText; });
  run.SetScreen(&desktop, drawOptions.paceOnScreen);
  DrawSettings settings;
  settings.connectText = std::to_string(planOptions.connectOffset);
  settings.orderIndex = planOptions.order;
  settings.nearestText = std::to_string(planOptions.nearestOffset);
  settings.straightLines = planOptions.straightLines != 0;
  settings.fastStrokes = planOptions.fastStrokes;
  settings.tolerance = planOptions.tolerance;
  const auto readSettings = [&settings] { return settings; };

  bool startPending = drawOptions.at;
  std::uint32_t startPressedAt = desktop.UptimeMilliseconds();
  bool stopped = false;
  if constexpr (kX11) {
    desktop.SetKeyHandler([&](X11KeySym key, std::uint32_t pressedAt) {
      const GlobalKey which = keys ? keys->Which(key) : GlobalKey::kOther;
      if (which == GlobalKey::kOther) return;
      if (run.RunInProgress()) {
        // The hotkey's press toggles the run off; Esc is a stop only.
        if (state.isDrawing != 0) run.OnHotkeyPress(readSettings, pressedAt);
      } else if (which == GlobalKey::kHotkey && !startPending) {
        startPending = true;
        startPressedAt = pressedAt;
      }
    });
  }
  desktop.SetInterruptHandler([&] {
    stopped = true;
    if (state.isDrawing != 0) run.OnHotkeyPress(readSettings, desktop.UptimeMilliseconds());
    desktop.LeftButtonUp();
  });

  if (drawOptions.hotkey) {
    std::fprintf(stderr,
                 "quenlo-cli: put the pointer where the picture's top-left goes and press %s\n",
                 hotkeyName.c_str());
    while (!startPending && !stopped) desktop.Wait(1'000'000);
    if (stopped) return kExitFailed;
  } else {
    desktop.SetCursor(drawOptions.origin.x, drawOptions.origin.y);
    desktop.HandOver();
  }
  if (keys) keys->GrabStopKey(true);
  const std::int64_t movesBefore = desktop.CursorMoves();
  run.OnHotkeyPress(readSettings, startPressedAt);
  if (keys) keys->GrabStopKey(false);
  desktop.LeftButtonUp();
  desktop.HandOver();
  PrintSummary(run, result.points.size(), desktop.CursorMoves() - movesBefore, state.runStartTicks,
               planOptions.fastStrokes);
  std::fflush(stdout);
  if constexpr (!kX11) {
    if (!desktop.ConnectionError().empty()) {
      std::fprintf(stderr, "quenlo-cli: the Wayland connection broke: %s\n",
                   desktop.ConnectionError().c_str());
      return kExitFailed;
    }
  }
  return run.LastRunStopped() || stopped ? kExitFailed : kExitDone;
}


int RunDrawCommand(const std::vector<std::string>& args) {
  PictureOptions pictureOptions;
  std::vector<std::string> rest;
  std::vector<std::string> others;
  std::string error;
  PlanOptions planOptions;
  DrawOptions drawOptions;
  std::vector<std::string> valueOptions = kPlanValueOptions;
  valueOptions.insert(valueOptions.end(), kDrawValueOptions.begin(), kDrawValueOptions.end());
  if (!ParsePictureOptions(args, valueOptions, pictureOptions, rest, error) ||
      !ParsePlanOptions(rest, kDrawValueOptions, planOptions, &others, error) ||
      !ParseDrawOptions(others, drawOptions, error)) {
    return UsageError(error, kDrawUsage);
  }
  if (planOptions.engine != PlannerEngine::kFast) {
    return UsageError("draw plans with the fast engine only", kDrawUsage);
  }
  PictureResult result;
  if (const int status = RunPictureOptions(pictureOptions, result, error); status != kExitDone) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return status;
  }

  const DrawingBackend backend =
      ChooseDrawingBackend(drawOptions.backend, drawOptions.backend == DrawingBackend::kAuto
                                                    ? LookAtLinuxDesktop()
                                                    : DesktopOffer{});
#ifdef QUENLO_HAVE_WAYLAND
  constexpr bool kWlrootsBuilt = true;
#else
  constexpr bool kWlrootsBuilt = false;
#endif
#ifdef QUENLO_HAVE_KDE
  constexpr bool kKdeBuilt = true;
#else
  constexpr bool kKdeBuilt = false;
#endif
  if (!DrawingBackendBuiltIn(backend, true, kWlrootsBuilt, error, kKdeBuilt)) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return kExitFailed;
  }
  if (backend != DrawingBackend::kX11 && drawOptions.hotkey) {
    return UsageError(std::string("--hotkey needs X11's global keys; on Wayland (the ") +
                          DrawingBackendName(backend) + " route) give --at X,Y",
                      kDrawUsage);
  }
#ifdef QUENLO_HAVE_WAYLAND
  if (backend == DrawingBackend::kWlroots) {
    std::unique_ptr<WlrootsDesktop> desktop = WlrootsDesktop::Open(nullptr, error);
    if (!desktop) {
      std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
      return kExitFailed;
    }
    return DrawOn(*desktop, result, planOptions, drawOptions);
  }
#endif
#ifdef QUENLO_HAVE_KDE
  if (backend == DrawingBackend::kKde) {
    std::unique_ptr<KdeDesktop> desktop = KdeDesktop::Open(nullptr, error);
    if (!desktop) {
      std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
      return kExitFailed;
    }
    return DrawOn(*desktop, result, planOptions, drawOptions);
  }
#endif
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, error);
  if (!desktop) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return kExitFailed;
  }
  return DrawOn(*desktop, result, planOptions, drawOptions);
}

}  // namespace quenlo::cli
