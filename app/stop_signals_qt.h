// StopSignals: SIGINT, SIGTERM and SIGHUP end the Linux program as closing its window does, so
// that a run in progress stops with the left button released and the settings are saved.
//
// A button pressed through XTEST stays down after the program that pressed it is gone (see
// drawing/desktop_x11.h), so the program must not die from these signals with a run in
// progress. The handler only writes to a self-pipe; the window's thread reads it and closes the
// window (the ordinary way out). A second signal, when the first one has not ended the program
// (a window thread that no longer answers), releases the button from the handler and ends the
// program at once with status 1.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quenlo {

class StopSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; `close` runs on the window's thread at the first signal. Only one
  // instance at a time.
  StopSignals(std::function<void()> close, QObject* parent = nullptr);
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  std::function<void()> close_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quenlo
