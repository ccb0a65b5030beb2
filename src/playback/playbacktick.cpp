// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/playbacktick.h"

#include "core/mainwindowstate.h"
#include "core/wholeseconds.h"
#include "karaoke/cuestore.h"
#include "playback/mediaengine.h"
#include "playback/transport.h"
#include "playback/watchedengine.h"

#include <cmath>

#include <algorithm>

namespace tunorama {

PlaybackTick::PlaybackTick(MainWindowState& state, WatchedEngine& engine, CueStore& cues,
                           Transport& transport)
    : state_(state), engine_(engine), cues_(cues), transport_(transport) {}

void PlaybackTick::onTick() {
  // A file still opening has no duration for the bars, and the window's
  // bounds are still the last file's: the tick waits for the open.
  if (engine_.opening()) return;
  if (engine_.filesGiven() != fittedFile_) fitBarsToTrack();
  engine_.setRestartAtEnd(loopGoesRound() ? std::optional<double>(state_.selStart) : std::nullopt);
  cues_.lookupCaption(state_.positionText);

  // The engine's real position against the bars' whole seconds; an
  // unreadable position counts as outside the window.
  auto pos = engine_.getPosition();
  if (!pos || *pos < state_.selStart) engine_.setPosition(state_.selStart);

  pos = engine_.getPosition();
  if (!pos || *pos >= state_.selEnd) {
    if (state_.loopMode) {
      engine_.setPosition(state_.selStart);
    } else {
      engine_.stop();
    }
  }

  pos = engine_.getPosition();
  if (pos) {
    if (const auto whole = toWholeSeconds(*pos)) state_.progress.set(*whole);
  }
  state_.positionText = secondsText(state_.progress);
}

void PlaybackTick::fitBarsToTrack() {
  const bool newFile = engine_.filesGiven() != fittedFile_;
  fittedFile_ = engine_.filesGiven();
  // A file that failed to open holds nothing: its bars show 0, not the
  // previous track's values.
  const bool nothingOpen = newFile && engine_.lastOpenFailed();
  if (nothingOpen) transport_.tellOpenFailed();
  for (BoundedValue* bar : {&state_.progress, &state_.selStart, &state_.selEnd}) {
    if (nothingOpen) {
      bar->setUpper(0);
    } else if (const auto d = engine_.getDuration()) {
      if (const auto whole = toWholeSeconds(*d)) bar->setUpper(*whole);
    }
  }
  if (!newFile) return;
  // Play opens the current entry again: the same file keeps its play window.
  const QString path = engine_.openedPath();
  const std::optional<double> duration = engine_.getDuration();
  const bool sameFile = !path.isEmpty() && path == fittedPath_ && duration.has_value() == fittedDuration_.has_value() &&
                        (!duration || std::abs(*duration - *fittedDuration_) < 1e-3);
  fittedPath_ = path;
  fittedDuration_ = duration;
  if (!sameFile) state_.selEnd.set(state_.selEnd.upper());
}

void PlaybackTick::onPlayerNotify() {
  fitBarsToTrack();

  const auto playState = engine_.getPlayState();
  if (playState == PlayState::Stopped && endedInsideALoop()) {
    // The end of the file came before the tick saw Select End (a window that
    // reaches the end, a late tick on a busy machine): that is one more pass
    // of the window, not a stop.
    engine_.setPosition(state_.selStart);
    engine_.play();
    return;
  }
  const bool autoPlay = state_.autoPlay;
  if (!playState || (autoPlay && *playState == PlayState::Stopped)) transport_.continueAfterStop();
}

bool PlaybackTick::loopGoesRound() const { return state_.loopMode && state_.selStart < state_.selEnd; }

bool PlaybackTick::endedInsideALoop() {
  if (!loopGoesRound()) return false;
  const auto position = engine_.getPosition();
  const auto duration = engine_.getDuration();
  if (!position || !duration) return false;
  // Stopped at the end of the file, where the window's end is, or lies
  // beyond it. A Stop from the user rewinds to the start and is no end.
  constexpr double kAtTheEnd = 0.05;
  return *position >= std::min(double(state_.selEnd), *duration) - kAtTheEnd &&
         *position >= *duration - kAtTheEnd;
}

void PlaybackTick::seekFromProgress() { engine_.setPosition(state_.progress); }

void PlaybackTick::onSelStartChanged() {
  engine_.setSelectionStart(state_.selStart);
  state_.selStartText = secondsText(state_.selStart);
}

void PlaybackTick::onSelEndChanged() {
  state_.selEndText = secondsText(state_.selEnd);
  engine_.setSelectionEnd(state_.selEnd);
}

void PlaybackTick::onSelStartTextChanged() {
  if (const auto v = textToWholeSeconds(state_.selStartText)) state_.selStart.set(*v);
}

void PlaybackTick::onSelEndTextChanged() {
  // A single character is taken for the start of a longer number being typed.
  if (state_.selEndText.get().size() < 2) return;
  if (const auto v = textToWholeSeconds(state_.selEndText)) state_.selEnd.set(*v);
}

void PlaybackTick::onPositionTextChanged() {
  state_.frameText = state_.positionText.get();
  // After the write: any other change of the frame box clears it again.
  state_.frameFromTick = true;
}

}  // namespace tunorama
