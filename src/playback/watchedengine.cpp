// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/watchedengine.h"

namespace tunorama {

// The engine's notification handler is taken over here: this wrapper's notify() runs first, then
// every follower with jumped false, since a notification by itself is never reported as a seek.
WatchedEngine::WatchedEngine(MediaEngine& engine) : engine_(engine) {
  engine_.setNotifyHandler([this] {
    notify();
    for (const Follower& f : followers_) f(false);
  });
}

// The command handler runs before the followers, and even when the engine refused. Followers see
// jumped only for a seek the engine accepted: a refused setPosition reports false. The engine's
// result is handed back unchanged.
bool WatchedEngine::commanded(bool result, bool jumped) {
  if (commanded_) commanded_();
  for (const Follower& f : followers_) f(jumped && result);
  return result;
}

// Volume and mute go through here: the followers are told, but the command handler is not run.
bool WatchedEngine::followed(bool result) {
  for (const Follower& f : followers_) f(false);
  return result;
}

bool WatchedEngine::setFileName(const QString& path) {
  const bool opened = engine_.setFileName(path);
  // A refused open clears the remembered path, so openedPath() is empty at once rather than
  // keeping the previous file.
  openedPath_ = opened ? path : QString();
  return commanded(opened);
}
bool WatchedEngine::play() { return commanded(engine_.play()); }
bool WatchedEngine::stop() { return commanded(engine_.stop()); }
bool WatchedEngine::pause() { return commanded(engine_.pause()); }
bool WatchedEngine::setPosition(double seconds) {
  return commanded(engine_.setPosition(seconds), true);
}
bool WatchedEngine::closeEngine() { return commanded(engine_.closeEngine()); }

bool WatchedEngine::setRate(double rate) {
  const bool ok = engine_.setRate(rate);
  // rate_ moves only on acceptance: after 1.5 was taken, a refused 2.0 leaves rate() at 1.5.
  if (ok) rate_ = rate;
  return commanded(ok);
}

}  // namespace tunorama
