// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/tickscheduler.h"

#include "core/mainwindowstate.h"
#include "playback/playbacktick.h"
#include "playback/watchedengine.h"

#include <algorithm>
#include <cmath>

namespace tunorama {

namespace {
// A run lands this much after the predicted moment, so the position read then
// is past it (a position exactly halfway rounds to the even neighbour).
constexpr int kMarginMs = 1;
// The longest a playing engine goes without a run, in case its clock drifts
// from the prediction.
constexpr int kLongestWaitMs = 1000;
// The every-millisecond poll's pace: no run follows another sooner by its
// own deadline.
constexpr int kShortestWaitMs = 1;
// Loop with an empty play window (Select Start at or past Select End) sends
// playback back to Select Start on every run; this far apart, so a playing
// engine is not sought again and again.
constexpr int kEmptyLoopWaitMs = 100;
}  // namespace

TickScheduler::TickScheduler(MainWindowState& state, WatchedEngine& engine, PlaybackTick& tick)
    : state_(state), engine_(engine), tick_(tick) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { runTick(); });
  engine_.setCommandHandler([this] { engineCommanded(); });
  auto request = [this] { requestTick(); };
  state_.selStart.subscribe(request);
  state_.selEnd.subscribe(request);
  state_.loopMode.subscribe(request);
  state_.selectedTrack.subscribe(request);
  state_.positionText.subscribe(request);
  // A thumb moved without a seek (a click on the arrows or the trough) is put
  // back to the position.
  state_.progress.subscribe(request);
  state_.cueFrames.subscribe(request);
  state_.cueCaptions.subscribe(request);
}

void TickScheduler::start() {
  started_ = true;
  timer_.start(0);
}

void TickScheduler::stop() {
  started_ = false;
  timer_.stop();
}

void TickScheduler::requestTick() {
  if (!started_) return;
  if (inTick_) {
    rerun_ = true;
    return;
  }
  if (!timer_.isActive() || timer_.remainingTime() > 0) timer_.start(0);
}

// The tick's own stops and seeks come back here too; its end schedules the
// next run from the state they left.
void TickScheduler::engineCommanded() {
  if (!inTick_) requestTick();
}

void TickScheduler::tickNow() {
  if (started_ && !inTick_) runTick();
}

int TickScheduler::pendingDelayMs() const { return timer_.isActive() ? std::max(timer_.remainingTime(), 0) : -1; }

void TickScheduler::runTick() {
  if (!started_) return;
  inTick_ = true;
  rerun_ = false;
  tick_.onTick();
  ++ticks_;
  inTick_ = false;
  scheduleNext();
}

void TickScheduler::scheduleNext() {
  if (mode_ == Mode::EveryMillisecond) {
    timer_.start(1);
    return;
  }
  if (rerun_) {
    timer_.start(0);
    return;
  }
  const auto playState = engine_.getPlayState();
  const auto position = engine_.getPosition();
  if (!playState || *playState != PlayState::Playing || !position) {
    timer_.stop();
    return;
  }
  if (state_.loopMode && state_.selStart >= state_.selEnd) {
    timer_.start(kEmptyLoopWaitMs);
    return;
  }
  timer_.start(std::clamp(delayToNextChange(*position, state_.selEnd, engine_.rate()), kShortestWaitMs,
                          kLongestWaitMs));
}

int TickScheduler::delayToNextChange(double position, int selEnd, double rate) {
  if (!(rate > 0) || !std::isfinite(position)) return 1;
  // The next point halfway between two whole seconds, strictly ahead.
  double next = std::floor(position + 0.5) + 0.5;
  if (next <= position) next += 1.0;
  if (selEnd > position) next = std::min(next, double(selEnd));
  else return 0;
  // Rounded up to whole milliseconds (less a hair, so 0.01 s stays 10 ms).
  return int(std::ceil((next - position) / rate * 1000.0 - 1e-6) + kMarginMs);
}

}  // namespace tunorama
