// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program without its windows: the state record, the engine and the
// injected services, with every handler wired to the events that run it. The
// main window owns one of these and only presents it; tests drive it directly.
#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "karaoke/lyricauthoring.h"
#include "karaoke/singalong.h"
#include "playback/playbacktick.h"
#include "playback/tickscheduler.h"
#include "playback/transport.h"
#include "playback/watchedengine.h"
#include "playlist/incoming.h"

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

  // The engine as the handlers use it: commands through it schedule the tick.
  MediaEngine& engine() { return watched_; }
  WatchedEngine& watchedEngine() { return watched_; }
  const WatchedEngine& watchedEngine() const { return watched_; }
  Prompt& prompt() { return prompt_; }
  CueStore& cues() { return cues_; }
  Transport& transport() { return transport_; }
  PlaybackTick& tick() { return tick_; }
  // Runs the tick when something it reads changes; the window starts it.
  TickScheduler& scheduler() { return scheduler_; }
  LyricAuthoring& lyrics() { return lyrics_; }
  // The sing-along view's model.
  SingAlong& sing() { return sing_; }

  // Playlist commands of the main window.
  void newPlaylist();
  void removeTrack();
  void moveTrackUp();
  void moveTrackDown();

  // Play from a cue: playback of the current entry goes to 2 s before cue
  // i's time (its start for an earlier cue), so the timer hears the lead-in
  // and sees the line come up; a stopped or held track starts playing. A cue
  // without a time (a typed frame that is no second) does nothing.
  static constexpr double kLeadInSeconds = 2.0;
  void playFromCue(int i);

  // Files from outside the window (the command line, a second start of the
  // program, the desktop's media controls): appended in the order given (a
  // playlist file as its entries, a folder refused), then the first of them
  // is started as a click on it would start it, also with Click to play off.
  IncomingResult openFiles(const QStringList& paths);

 private:
  WatchedEngine watched_;
  Prompt& prompt_;
  CueStore cues_;
  Transport transport_;
  PlaybackTick tick_;
  TickScheduler scheduler_;
  LyricAuthoring lyrics_;
  SingAlong sing_;
};

}  // namespace tunorama
