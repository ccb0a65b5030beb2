// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Track selection and the transport: what selecting an entry, Play, Stop,
// Next, Previous and the speed, volume and mute commands ask of the engine.
//
// Selecting an entry with "Click to play" on steps currentTrack back by one
// and runs Next, and Next selects the entry it moves to; that nesting comes to
// rest because writing the selection it already has runs nothing.
#include <QString>
#include <optional>

namespace tunorama {

struct MainWindowState;
class MediaEngine;
class CueStore;

class Transport {
 public:
  Transport(MainWindowState& state, MediaEngine& engine, CueStore& cues);

  // Runs on every change of the selection. The first step that fails ends it;
  // what was done stays done. In karaoke mode its last step brings up the
  // selected entry's cues.
  void onTrackSelected();
  // Runs when Karaoke is ticked or unticked: ticking it with an entry
  // selected brings up that entry's cues.
  void onKaraokeModeChanged();

  // The commands below skip a failing step and go on with the next; a failed
  // test counts as holding.
  // Play: after a pause of the entry that is still the current one it goes
  // on from where it was held; otherwise it opens the current entry and plays
  // it from its start.
  void playCurrent();
  void stopPlayback();
  // Holds a playing entry where it is; nothing otherwise.
  void pausePlayback();
  void nextTrack();
  void previousTrack();
  // Where AutoPlay goes when playback has stopped: on to the next entry, or,
  // when the entry Previous moved to could not be opened, on to the one
  // before it, so bad entries are passed over in the user's direction.
  void continueAfterStop();
  void setSpeed(double rate);
  void volumeUp();
  void volumeDown();
  void toggleMute();
  // Tells in the window that the entry last given to the engine could not be
  // opened; the engine may find that out after its open has begun.
  void tellOpenFailed();

 private:
  // The four rearm settings; with abandon set it stops at the first refusal
  // and returns false.
  bool rearmPlayer(bool abandon);
  // setFileName with the path of entry currentTrack; an index that designates
  // no entry opens nothing.
  void openCurrent();
  // Replaces the cue lists by the selected entry's cues (changed cues are
  // saved under their own owner first); with nothing selected it does nothing.
  void showSelectedEntrysCues();
  // Replaces the cue lists by the cues of the entry (name, path) unless they
  // already are that entry's.
  void showCuesOf(const QString& name, const QString& path);
  // Play after a pause: resumes and returns true when the engine still holds
  // the paused entry and that entry is still the current one.
  bool resumePaused();

  MainWindowState& state_;
  MediaEngine& engine_;
  CueStore& cues_;
  bool movingBackward_ = false;  // the last move through the list was Previous
  struct OpenedEntry {
    QString name;
    QString path;
  };
  std::optional<OpenedEntry> opened_;  // the entry last given to the engine
  // What pausePlayback held: the entry and the engine's open it belongs to.
  struct Held {
    int track;
    QString path;
    unsigned long long file;
  };
  std::optional<Held> held_;
};

}  // namespace tunorama
