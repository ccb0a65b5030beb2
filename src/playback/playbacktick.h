// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Following playback: the 1 ms tick, the engine's notification, and the small
// handlers that tie the three scroll bars and their text boxes together.
// Every handler here skips a step that fails; a failed test counts as holding.
#include <QString>
#include <optional>

namespace tunorama {

struct MainWindowState;
class WatchedEngine;
class CueStore;
class Transport;

class PlaybackTick {
 public:
  PlaybackTick(MainWindowState& state, WatchedEngine& engine, CueStore& cues, Transport& transport);

  // Shows the caption of the current second, keeps playback inside the play
  // window (back to its start in Loop mode, a stop otherwise) and copies the
  // position into Progress and the position text.
  void onTick();
  // Fits the bars to the track's duration and, with AutoPlay on and playback
  // stopped, goes on to the next track. Select End moves to the end only when
  // the file opened is another than the one the bars were fitted to (another
  // path, or the same path with another length), so a play window outlives
  // the passes it bounds, Play reopening the same file included.
  void onPlayerNotify();
  void seekFromProgress();
  void onSelStartChanged();
  void onSelEndChanged();
  void onSelStartTextChanged();
  void onSelEndTextChanged();
  void onPositionTextChanged();

 private:
  // The bars' part of the notification. The tick runs it too when a file was
  // opened since the bars were last fitted, so the first tick after an open
  // never acts on the previous track's play window.
  void fitBarsToTrack();
  // Whether Loop sends playback round a window: an end of the file while
  // playing inside it is one more pass.
  bool loopGoesRound() const;
  // Whether the engine stopped at the end of the file while Loop plays a
  // window that reaches that end (an engine that does not go round itself).
  bool endedInsideALoop();

  MainWindowState& state_;
  WatchedEngine& engine_;
  CueStore& cues_;
  Transport& transport_;
  unsigned long long fittedFile_ = 0;  // the engine's filesGiven() the bars were fitted to
  // The file the bars were fitted to: its path (empty when its open failed)
  // and length.
  QString fittedPath_;
  std::optional<double> fittedDuration_;
};

}  // namespace tunorama
