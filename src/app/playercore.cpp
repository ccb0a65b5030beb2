// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playercore.h"

#include "karaoke/cuetimes.h"
#include "playback/mediaengine.h"

#include <algorithm>
#include "playlist/playlistedit.h"

namespace tunorama {

PlayerCore::PlayerCore(MediaEngine& engine, Prompt& prompt, EventPump& pump)
    : watched_(engine),
      prompt_(prompt),
      cues_(state),
      transport_(state, watched_, cues_),
      tick_(state, watched_, cues_, transport_),
      scheduler_(state, watched_, tick_),
      lyrics_(state, pump, prompt),
      sing_(state, watched_, cues_) {
  // Seeks, Loop jumps, speed changes, stops and opens move the view at once.
  watched_.addFollower([this](bool) { sing_.changed(); });
  state.selectedTrack.subscribe([this] { transport_.onTrackSelected(); });
  state.karaokeMode.subscribe([this] { transport_.onKaraokeModeChanged(); });
  state.selStart.subscribe([this] { tick_.onSelStartChanged(); });
  state.selEnd.subscribe([this] { tick_.onSelEndChanged(); });
  state.selStartText.subscribe([this] { tick_.onSelStartTextChanged(); });
  state.selEndText.subscribe([this] { tick_.onSelEndTextChanged(); });
  state.positionText.subscribe([this] { tick_.onPositionTextChanged(); });
  state.frameText.subscribe([this] { state.frameFromTick = false; });
  cues_.subscribeReplaced([this] { lyrics_.forgetHistory(); });
  // Add stamps the media time of the press, while a track plays or is held.
  lyrics_.setPositionSource([this]() -> std::optional<double> {
    const auto playState = watched_.getPlayState();
    if (!playState || *playState == PlayState::Stopped) return std::nullopt;
    return watched_.getPosition();
  });
  watched_.setNotifyHandler([this] {
    scheduler_.tickNow();
    tick_.onPlayerNotify();
    scheduler_.requestTick();
  });
}

void PlayerCore::playFromCue(int i) {
  if (!state.cueFrames.has(i)) return;
  const auto time = cueHundredths(state.cueFrames.at(i), state.cueTimes.value(i).value_or(QString()));
  if (!time) return;
  const double from = std::max(0.0, double(*time) / 100.0 - kLeadInSeconds);
  const auto playState = watched_.getPlayState();
  if (!playState || *playState != PlayState::Playing) transport_.playCurrent();
  watched_.setPosition(from);
}

void PlayerCore::newPlaylist() { tunorama::newPlaylist(state, prompt_); }
void PlayerCore::removeTrack() { tunorama::removeTrack(state); }
void PlayerCore::moveTrackUp() { tunorama::moveTrackUp(state); }
void PlayerCore::moveTrackDown() { tunorama::moveTrackDown(state); }

IncomingResult PlayerCore::openFiles(const QStringList& paths) {
  const IncomingResult result = appendIncoming(state, paths, Folders::Expand);
  if (result.firstAdded < 0) return result;
  // Selecting the entry plays it with Click to play on (and brings up its
  // cues in karaoke mode); with it off, Play starts the selected entry.
  const bool playsOnSelect = state.clickToPlay;
  state.selectedTrack.set(result.firstAdded);
  if (!playsOnSelect) {
    state.currentTrack = result.firstAdded;
    transport_.playCurrent();
  }
  return result;
}

}  // namespace tunorama
