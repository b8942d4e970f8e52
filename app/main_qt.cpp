// quenlo: the Linux program. The main window (Qt 6 Widgets) on X11, drawing with XTEST.
//
// SIGINT, SIGTERM and SIGHUP close the window (stop_signals_qt.h).
//
// Arguments that do not begin with "--" are pictures to load, as files dropped on the window
// are; --print-status writes the status texts and captions to standard output.
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window_model.h"
#include "app/main_window_qt.h"
#include "app/settings_file_linux.h"
#include "app/stop_signals_qt.h"
#include "app/toggle_command_linux.h"

int main(int argc, char** argv) {
  const std::vector<std::string> commandLine(argv + 1, argv + argc);
  if (quenlo::IsToggleCommand(commandLine)) {
    std::string out, err;
    const int status =
        quenlo::RunToggleCommand(commandLine, quenlo::ToggleSocketPlaceHere(), out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
  }
  // The drawing goes through XTEST on the X server that shows the window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  bool printStatus = false;
  std::vector<std::string> pictures;
  const QStringList arguments = QApplication::arguments();
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--print-status")) {
      printStatus = true;
    } else if (!arguments[i].startsWith(QLatin1String("--"))) {
      pictures.push_back(arguments[i].toStdString());
    }
  }

  quenlo::MainWindowModel model;
  model.Controls() = quenlo::LoadSettingsFileAt(quenlo::LinuxSettingsFilePath());
  quenlo::MainWindowQt window(model, printStatus);
  // A signal ends the program as closing the window does: no run goes on, no button stays down.
  const quenlo::StopSignals stopSignals([&window] {
    window.close();
    QApplication::quit();
  });
  window.show();
  window.Start(pictures);
  return application.exec();
}
