#pragma once
// The whole program without its windows: the state record, the engine and the
// injected services, with every handler wired to the events that run it. The
// main window owns one of these and only presents it; tests drive it directly.
#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "karaoke/lyricauthoring.h"
#include "playback/playbacktick.h"
#include "playback/transport.h"

namespace tunorama {

class MediaEngine;
class Prompt;
class EventPump;

class PlayerCore {
 public:
  PlayerCore(MediaEngine& engine, Prompt& prompt, EventPump& pump);
  PlayerCore(const PlayerCore&) = delete;
  PlayerCore& operator=(const PlayerCore&) = delete;

  MainWindowState state;

  MediaEngine& engine() { return engine_; }
  Prompt& prompt() { return prompt_; }
  CueStore& cues() { return cues_; }
  Transport& transport() { return transport_; }
  PlaybackTick& tick() { return tick_; }
  LyricAuthoring& lyrics() { return lyrics_; }

  // Playlist commands of the main window.
  void newPlaylist();
  void removeTrack();
  void moveTrackUp();
  void moveTrackDown();

 private:
  MediaEngine& engine_;
  Prompt& prompt_;
  CueStore cues_;
  Transport transport_;
  PlaybackTick tick_;
  LyricAuthoring lyrics_;
};

}  // namespace tunorama
