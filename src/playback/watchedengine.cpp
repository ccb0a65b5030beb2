#include "playback/watchedengine.h"

namespace tunorama {

WatchedEngine::WatchedEngine(MediaEngine& engine) : engine_(engine) {
  engine_.setNotifyHandler([this] { notify(); });
}

bool WatchedEngine::commanded(bool result) {
  if (commanded_) commanded_();
  return result;
}

bool WatchedEngine::setFileName(const QString& path) { return commanded(engine_.setFileName(path)); }
bool WatchedEngine::play() { return commanded(engine_.play()); }
bool WatchedEngine::stop() { return commanded(engine_.stop()); }
bool WatchedEngine::setPosition(double seconds) { return commanded(engine_.setPosition(seconds)); }
bool WatchedEngine::closeEngine() { return commanded(engine_.closeEngine()); }

bool WatchedEngine::setRate(double rate) {
  const bool ok = engine_.setRate(rate);
  if (ok) rate_ = rate;
  return commanded(ok);
}

}  // namespace tunorama
