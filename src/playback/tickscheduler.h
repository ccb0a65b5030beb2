// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the playback tick runs. Everything the tick shows is in whole seconds
// and its one time-critical act (a stop or a loop at Select End) falls at a
// moment the engine's clock predicts, so instead of polling every millisecond
// the tick runs
// - at once (from the event queue) after anything it reads changed: an engine
//   command or notification, the play window, Loop, the selection, the cue
//   lists, the Progress bar (a thumb moved without a seek goes back to the
//   position), and the position text it has just written (its caption is
//   looked up on the next run, as the 1 ms poll did a millisecond later);
// - while playing, when the rounded position next changes or Select End is
//   reached, whichever comes first, scaled by the speed, but never sooner
//   than a millisecond after the last run, and with Loop on and an empty play
//   window (nothing between Select Start and Select End) every 100 ms.
// When nothing plays no timer runs at all. The every-millisecond poll stays
// as a mode, to compare against.
#include <QObject>
#include <QTimer>

namespace tunorama {

struct MainWindowState;
class PlaybackTick;
class WatchedEngine;

class TickScheduler {
 public:
  enum class Mode { Deadlines, EveryMillisecond };

  TickScheduler(MainWindowState& state, WatchedEngine& engine, PlaybackTick& tick);
  TickScheduler(const TickScheduler&) = delete;
  TickScheduler& operator=(const TickScheduler&) = delete;

  // The mode takes effect at the next run.
  void setMode(Mode mode) { mode_ = mode; }
  void start();
  void stop();
  bool started() const { return started_; }
  Mode mode() const { return mode_; }
  // Something the tick reads changed: run it from the event queue. Changes
  // made by the tick itself are taken care of at its end.
  void requestTick();
  // Runs the tick now, when started: before the engine's notification is
  // handled, so that what the engine did by itself (the end of a file) is
  // seen by the tick first, as the every-millisecond poll would have.
  void tickNow();
  // How long until the next run (0: queued), or -1 with no run pending.
  int pendingDelayMs() const;
  // How many times the tick has run.
  long long ticksRun() const { return ticks_; }

  // The delay in milliseconds from a playing position to the next moment the
  // tick has something to do: the rounded position changes (halfway between
  // two whole seconds) or Select End is reached. Past Select End: 0.
  static int delayToNextChange(double position, int selEnd, double rate);

 private:
  void runTick();
  void scheduleNext();
  void engineCommanded();

  MainWindowState& state_;
  WatchedEngine& engine_;
  PlaybackTick& tick_;
  QTimer timer_;
  Mode mode_ = Mode::Deadlines;
  bool started_ = false;
  bool inTick_ = false;
  bool rerun_ = false;  // something the tick reads changed during its run
  long long ticks_ = 0;
};

}  // namespace tunorama
