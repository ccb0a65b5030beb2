// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeengine.h"

namespace tunorama::test {

// Logs "op(args)" before deciding, so failed calls still appear in calls; returns false only when
// the test named op in failing.
bool FakeEngine::record(const QString& op, const QString& args) {
  calls << op + QLatin1Char('(') + args + QLatin1Char(')');
  return !failing.contains(op);
}

int FakeEngine::countPrefix(const QString& prefix) const {
  int n = 0;
  for (const QString& c : calls) n += c.startsWith(prefix);
  return n;
}

// The count drops before notify() runs, so notifications that notify() itself queues are delivered
// in the same loop; with none pending it returns 0.
int FakeEngine::deliverNotifications() {
  int n = 0;
  while (pendingNotifications > 0) {
    --pendingNotifications;
    ++n;
    notify();
  }
  return n;
}

// Fails when setFileName is in failing or the path is in badFiles, and countFileGiven hears either
// outcome; only an opened file resets to Stopped at 0 and queues one notification.
bool FakeEngine::setFileName(const QString& path) {
  const bool opened = record("setFileName", path) && !badFiles.contains(path);
  countFileGiven(opened);
  if (!opened) return false;
  playState = PlayState::Stopped;
  position = 0;
  ++pendingNotifications;
  return true;
}

bool FakeEngine::play() {
  if (!record("play")) return false;
  playState = PlayState::Playing;
  return true;
}

// A notification is queued only when the state was not already Stopped, but the position returns
// to 0 on every stop that succeeds.
bool FakeEngine::stop() {
  if (!record("stop")) return false;
  if (playState != PlayState::Stopped) ++pendingNotifications;
  playState = PlayState::Stopped;
  position = 0;
  return true;
}

// Only Playing becomes Paused; pausing while stopped or paused succeeds and changes nothing.
bool FakeEngine::pause() {
  if (!record("pause")) return false;
  if (playState == PlayState::Playing) playState = PlayState::Paused;
  return true;
}

std::optional<double> FakeEngine::getPosition() {
  if (!record("getPosition")) return std::nullopt;
  return position;
}

bool FakeEngine::setPosition(double s) {
  if (!record("setPosition", QString::number(s))) return false;
  position = s;
  return true;
}

std::optional<double> FakeEngine::getDuration() {
  if (!record("getDuration")) return std::nullopt;
  return duration;
}

std::optional<PlayState> FakeEngine::getPlayState() {
  if (!record("getPlayState")) return std::nullopt;
  return playState;
}

bool FakeEngine::setRate(double r) { return record("setRate", QString::number(r)); }

std::optional<int> FakeEngine::getVolume() {
  if (!record("getVolume")) return std::nullopt;
  return volume;
}

bool FakeEngine::setVolume(int v) {
  if (!record("setVolume", QString::number(v))) return false;
  // Out-of-range values are logged yet refused, keeping the old volume: setVolume(-2500) is
  // stored, setVolume(100) returns false.
  if (v > 0 || v < -10000) return false;
  volume = v;
  return true;
}

std::optional<bool> FakeEngine::getMute() {
  if (!record("getMute")) return std::nullopt;
  return muted;
}

bool FakeEngine::setMute(bool m) {
  if (!record("setMute", m ? "true" : "false")) return false;
  muted = m;
  return true;
}

// These setters keep no state; they only log and report the named failure or success.
bool FakeEngine::setSelectionStart(double s) { return record("setSelectionStart", QString::number(s)); }
bool FakeEngine::setSelectionEnd(double s) { return record("setSelectionEnd", QString::number(s)); }
bool FakeEngine::setRearmFlag(bool f) { return record("setRearmFlag", f ? "true" : "false"); }
bool FakeEngine::setRearmValue(int v) { return record("setRearmValue", QString::number(v)); }
bool FakeEngine::closeEngine() { return record("closeEngine"); }

}  // namespace tunorama::test
