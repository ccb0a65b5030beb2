// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/transport.h"

#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "playback/mediaengine.h"

#include <utility>

namespace tunorama {

Transport::Transport(MainWindowState& state, MediaEngine& engine, CueStore& cues)
    : state_(state), engine_(engine), cues_(cues) {}

bool Transport::rearmPlayer(bool abandon) {
  bool ok = engine_.setRearmFlag(false);
  if (!ok && abandon) return false;
  ok = engine_.setRearmFlag(true) && ok;
  if (!ok && abandon) return false;
  ok = engine_.setRearmValue(0) && ok;
  if (!ok && abandon) return false;
  ok = engine_.setRearmValue(1) && ok;
  return ok;
}

void Transport::openCurrent() {
  const auto path = state_.trackPath(state_.currentTrack);
  if (!path) return;
  const QString name = state_.trackNames.value(state_.currentTrack).value_or(QString());
  opened_ = {name, *path};
  // Told in the window until the next entry opens; AutoPlay goes on regardless.
  // A file that fails once its load has begun is told by tellOpenFailed.
  state_.playerMessage = QString();
  if (!engine_.setFileName(*path)) tellOpenFailed();
  // Play without a selection (after Remove, New, Load, at start-up) opens an
  // entry whose cues the lists may not hold: bring them up, as a selection
  // would, so that a stamp made while it plays belongs to it.
  if (state_.karaokeMode) showCuesOf(name, *path);
}

void Transport::tellOpenFailed() {
  if (opened_) state_.playerMessage = QStringLiteral("Cannot play ") + opened_->name;
}

void Transport::onTrackSelected() {
  const int selected = state_.selectedTrack;
  state_.currentTrack = selected;
  if (state_.clickToPlay) {
    state_.currentTrack = selected - 1;
    if (!rearmPlayer(true)) return;
    nextTrack();
  }
  if (!state_.karaokeMode) return;
  showSelectedEntrysCues();
}

void Transport::onKaraokeModeChanged() {
  // Unticking keeps the lists as they are, changed cues included.
  if (!state_.karaokeMode) return;
  if (state_.selectedTrack == -1) {
    // Nothing selected: the entry last opened is the one being heard.
    if (opened_) showCuesOf(opened_->name, opened_->path);
    return;
  }
  showSelectedEntrysCues();
}

void Transport::showSelectedEntrysCues() {
  const auto entry = state_.trackNames.value(state_.selectedTrack);
  if (!entry) return;
  // Changed cues go to their own entry's files first; when that fails they
  // stay in the lists and this entry's cues are not loaded.
  cues_.replaceWith(CueStore::baseFor(*entry), state_.trackPath(state_.selectedTrack).value_or(QString()));
}

void Transport::showCuesOf(const QString& name, const QString& path) {
  const QString base = CueStore::baseFor(name);
  if (state_.cueBase == base && state_.cueMediaPath == path) return;  // already theirs
  cues_.replaceWith(base, path);
}

void Transport::playCurrent() {
  if (resumePaused()) return;
  openCurrent();
  engine_.play();
}

void Transport::stopPlayback() {
  held_.reset();
  engine_.stop();
}

void Transport::pausePlayback() {
  if (engine_.getPlayState() != PlayState::Playing) return;
  const auto path = state_.trackPath(state_.currentTrack);
  if (!path || !engine_.pause()) return;
  held_ = Held{state_.currentTrack, *path, engine_.filesGiven()};
}

bool Transport::resumePaused() {
  const std::optional<Held> held = std::exchange(held_, std::nullopt);
  if (!held || held->file != engine_.filesGiven() || held->track != state_.currentTrack ||
      state_.trackPath(state_.currentTrack) != held->path || engine_.getPlayState() != PlayState::Paused)
    return false;
  return engine_.play();
}

void Transport::nextTrack() {
  movingBackward_ = false;
  rearmPlayer(false);
  state_.currentTrack += 1;
  if (state_.currentTrack > state_.trackNames.size() - 1) state_.currentTrack = 0;
  state_.selectedTrack.set(state_.currentTrack);  // may run onTrackSelected
  openCurrent();
  rearmPlayer(false);
  engine_.play();
}

void Transport::previousTrack() {
  state_.currentTrack -= 1;
  if (state_.currentTrack < 0) state_.currentTrack = state_.trackNames.size() - 1;
  state_.selectedTrack.set(state_.currentTrack);  // may run onTrackSelected
  openCurrent();
  engine_.play();
  movingBackward_ = true;  // after the nested Next of Click to play
}

void Transport::continueAfterStop() {
  if (movingBackward_ && engine_.lastOpenFailed()) {
    previousTrack();
  } else {
    nextTrack();
  }
}

void Transport::setSpeed(double rate) { engine_.setRate(rate); }

void Transport::volumeUp() {
  if (const auto v = engine_.getVolume()) engine_.setVolume(*v + 500);
}

void Transport::volumeDown() {
  if (const auto v = engine_.getVolume()) engine_.setVolume(*v - 500);
}

void Transport::toggleMute() {
  const auto muted = engine_.getMute();
  // The choice follows the engine, not the check mark; an unreadable state
  // counts as muted, so the command unmutes.
  const bool mute = muted.has_value() && !*muted;
  engine_.setMute(mute);
  state_.muted = mute;
}

}  // namespace tunorama
