// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wired core with the real libmpv engine (null audio), driven by the
// tick scheduler as the program runs it, on a real event loop, for tests that
// play generated files.
#include "app/playercore.h"
#include "playback/mpvengine.h"
#include "support/testutil.h"

#include <QStringList>
#include <memory>

namespace tunorama::test {

struct RealPlayer {
  std::unique_ptr<MpvEngine> engine;
  FakePrompt prompt;
  FakePump pump;
  std::unique_ptr<PlayerCore> core;
  QStringList shownPositions;  // every value positionText took

  // The tick runs at its deadlines, as in the program; the every-millisecond
  // poll is there for tests that compare the two.
  explicit RealPlayer(TickScheduler::Mode mode = TickScheduler::Mode::Deadlines);
  MainWindowState& s() { return core->state; }
  // Appends the file at path to the playlist.
  void add(const QString& path);
  // The set-up of most playing tests: appends the file, turns Click to play
  // off and presses Play, which opens the file and starts it.
  void startPlaying(const QString& path);
  std::optional<PlayState> playState() { return engine->getPlayState(); }
  int maxShown() const;
  // Turns Loop on with the play window start..end (whole seconds), waits
  // until the position shows start, lets it play for ms and returns every
  // position shown meanwhile (empty when start was never reached).
  QStringList loopAndWatch(int start, int end, int ms);
};

}  // namespace tunorama::test
