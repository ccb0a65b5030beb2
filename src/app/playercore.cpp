#include "app/playercore.h"

#include "playback/mediaengine.h"
#include "playlist/playlistedit.h"

namespace tunorama {

PlayerCore::PlayerCore(MediaEngine& engine, Prompt& prompt, EventPump& pump)
    : engine_(engine),
      prompt_(prompt),
      cues_(state, prompt),
      transport_(state, engine, cues_),
      tick_(state, engine, cues_, transport_),
      lyrics_(state, pump, prompt) {
  state.selectedTrack.subscribe([this] { transport_.onTrackSelected(); });
  state.karaokeMode.subscribe([this] { transport_.onKaraokeModeChanged(); });
  state.selStart.subscribe([this] { tick_.onSelStartChanged(); });
  state.selEnd.subscribe([this] { tick_.onSelEndChanged(); });
  state.selStartText.subscribe([this] { tick_.onSelStartTextChanged(); });
  state.selEndText.subscribe([this] { tick_.onSelEndTextChanged(); });
  state.positionText.subscribe([this] { tick_.onPositionTextChanged(); });
  engine_.setNotifyHandler([this] { tick_.onPlayerNotify(); });
}

void PlayerCore::newPlaylist() { tunorama::newPlaylist(state, prompt_); }
void PlayerCore::removeTrack() { tunorama::removeTrack(state); }
void PlayerCore::moveTrackUp() { tunorama::moveTrackUp(state); }
void PlayerCore::moveTrackDown() { tunorama::moveTrackDown(state); }

}  // namespace tunorama
