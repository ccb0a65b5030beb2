// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/realplayer.h"

#include "support/eventloop.h"

#include <QFileInfo>

#include "core/wholeseconds.h"

namespace tunorama::test {

// nullAudio keeps the engine off the sound device and a 100 ms pause after a failed open keeps
// such tests short. The subscription is made before the scheduler starts, so the first position
// the tick shows is already recorded.
RealPlayer::RealPlayer(TickScheduler::Mode mode) {
  ensureApp();
  MpvEngineOptions options;
  options.nullAudio = true;
  options.failedOpenPauseMs = 100;
  engine = std::make_unique<MpvEngine>(options);
  core = std::make_unique<PlayerCore>(*engine, prompt, pump);
  core->state.positionText.subscribe([this] { shownPositions << core->state.positionText.get(); });
  core->scheduler().setMode(mode);
  core->scheduler().start();
}

// The directory is stored with a trailing separator, as playlist entries keep it; both lists grow
// together.
void RealPlayer::add(const QString& path) {
  const QFileInfo f(path);
  s().trackNames.append(f.fileName());
  s().trackDirs.append(f.absolutePath() + QLatin1Char('/'));
}

void RealPlayer::startPlaying(const QString& path) {
  add(path);
  s().clickToPlay = false;
  core->transport().playCurrent();
}

// -1 when nothing was shown; a text that is not a number counts as 0.
int RealPlayer::maxShown() const {
  int m = -1;
  for (const QString& p : shownPositions) m = std::max(m, p.toInt());
  return m;
}

// The record is cleared only once start is showing, so the result holds only what was shown during
// the ms that follow.
QStringList RealPlayer::loopAndWatch(int start, int end, int ms) {
  s().loopMode = true;
  s().selStartText = secondsText(start);
  s().selEnd.set(end);
  if (!runUntil([&] { return s().positionText.get() == secondsText(start); })) return {};
  shownPositions.clear();
  runFor(ms);
  return shownPositions;
}

}  // namespace tunorama::test
