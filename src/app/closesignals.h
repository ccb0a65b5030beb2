// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGHUP and SIGINT as a request to close: the desktop's shutdown,
// a closed terminal, Ctrl+C and `kill` end the run the way the close box
// does, with the cues saved and the start-up files written.
//
// The signal handler only writes the signal's number into a pipe (a
// self-pipe); the event loop reads it and emits received(), so no Qt call
// ever runs inside the handler. One object may exist at a time; while it
// lives the three signals are caught, and its destruction restores what
// was there before.
#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tunorama {

class CloseSignals : public QObject {
  Q_OBJECT
 public:
  explicit CloseSignals(QObject* parent = nullptr);
  ~CloseSignals() override;
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

  // Whether the handlers are in place (a pipe could be made).
  bool active() const { return notifier_ != nullptr; }

 signals:
  // A close was asked for by the signal signum.
  void received(int signum);

 private:
  void drain();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[3] = {};
};

}  // namespace tunorama
