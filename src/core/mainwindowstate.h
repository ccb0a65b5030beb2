// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All of the program's working state, owned by the main window for the whole
// run. The view shows these fields; every behaviour reads and writes them.
#include "core/observed.h"

#include <QString>

namespace tunorama {

// Scroll bars: lower bound -1, upper bound 32767 until a track's duration is known.
inline constexpr int kBarLower = -1;
inline constexpr int kBarUpperInitial = 32767;
// What the blue caption line shows with no line to show.
inline const QString kCaptionIdle = QStringLiteral("Karaoke");
// List indices are 16-bit: a playlist addresses at most this many entries.
inline constexpr int kMaxEntries = 32767;

struct MainWindowState {
  MainWindowState() = default;
  MainWindowState(const MainWindowState&) = delete;
  MainWindowState& operator=(const MainWindowState&) = delete;

  // Playlist: entry i is (trackNames[i], trackDirs[i]); the directory ends in
  // the separator and the full path is the directory followed by the name.
  ObservedList trackNames;
  ObservedList trackDirs;
  ListSelection selectedTrack{trackNames};  // -1: no entry selected
  int currentTrack = 0;                     // may lie outside the playlist

  // Karaoke: cue i is (cueFrames[i], cueCaptions[i]); loading may leave the
  // two lists of different lengths.
  ObservedList cueFrames;
  ObservedList cueCaptions;
  ListSelection selectedCue{cueFrames};
  QString lyricText = QStringLiteral("Please Load a text file\r\nInto this textbox!\r\n");
  int lyricPos = 0;
  ObservedText pendingCaption{QStringLiteral("Testing 123")};
  ObservedText frameText{QStringLiteral("0")};
  // The line that follows the pending one: what the next read would give,
  // shown beside it so the timer sees what comes.
  ObservedText nextCaption;
  // Precise times of the cues in hundredths of a second (karaoke/cuetimes.h),
  // index-aligned with cueFrames: an empty text for a cue without one.
  ObservedList cueTimes;
  // What the frames list shows: a cue's precise time ("12.34"), else its frame.
  ObservedList cueLabels;
  // Whether frameText still holds what the tick last wrote there, not a
  // frame typed by hand: only then does Add stamp the engine's position too.
  bool frameFromTick = false;
  // Whether the cue history has a step to undo or redo (karaoke/cuehistory.h).
  ObservedFlag canUndoCues{false};
  ObservedFlag canRedoCues{false};
  ObservedText captionDisplay{kCaptionIdle};
  QString cueBase;  // the lists' owner (see CueStore); empty: they belong to nothing
  // The media file of the owner's entry, where its LRC file lies beside it;
  // empty when the owner is no entry (the default cues, nothing selected).
  QString cueMediaPath;
  // Why the lists may not be edited, or empty when they may: after a load
  // that failed or was cut short, saving would overwrite what was not read.
  QString cueEditBlock;
  // Whether cues also travel as LRC files beside the songs ("LRC Beside
  // Songs"), read when an entry has no cue files and written with them.
  ObservedFlag lrcBesideSongs{true};
  ObservedFlag karaokeMode{false};
  ObservedFlag lyricLoaded{false};
  ObservedText startSkipCaption{QStringLiteral("&Start")};

  // Playback.
  ObservedText positionText{QStringLiteral("0")};
  BoundedValue progress{kBarLower, kBarUpperInitial, 0};
  BoundedValue selStart{kBarLower, kBarUpperInitial, 0};
  ObservedText selStartText{QStringLiteral("0")};
  BoundedValue selEnd{kBarLower, kBarUpperInitial, 0};
  ObservedText selEndText{QStringLiteral("0")};
  ObservedFlag loopMode{false};
  ObservedFlag autoPlay{false};
  ObservedFlag clickToPlay{true};
  ObservedFlag muted{false};
  // What the player has to say about the entry it was last given: "Cannot
  // play <name>" when that entry could not be opened, else empty.
  ObservedText playerMessage;

  // The playlist as its file held it at the last load or save, and that
  // file's path; an empty path: the playlist has no file (none loaded, or New).
  QStringList storedPlaylist;
  QString storedPlaylistPath;
  // The full paths of every entry, in playlist order.
  QStringList playlistPaths() const;
  // Whether entries were added, removed or moved since the playlist was
  // loaded or saved (a playlist without a file differs once it has entries).
  bool playlistDiffersFromFile() const { return playlistPaths() != storedPlaylist; }

  // Start-up.
  QString lastPlaylistDir;
  QString lastPlaylistFile;
  QString firstRunMark;
  ObservedText windowTitle{QStringLiteral("Tunorama")};

  // The full path of entry i, or nothing when i designates no entry.
  std::optional<QString> trackPath(int i) const;
  // The text of the selected entry, or the empty text with nothing selected.
  QString selectedTrackText() const;
};

}  // namespace tunorama
