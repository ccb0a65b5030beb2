// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cue lists of the track being worked on (state.cueFrames, state.cueCaptions),
// their two files and the caption lookup of every timer tick.
//
// Cue files for a base name b are bare names in the working directory:
// b + "1" holds one frame a line, b + "2" one caption a line, both written
// with CR LF after every line. Line k of both files forms cue k; nothing else
// ties them together, so after a load the two lists may differ in length.
// Precise times (state.cueTimes) go to a third file, b + "3", in the same
// commit (see cuetimes.h); the store keeps state.cueLabels, what the frames
// list shows, in step with the frames and the times.
//
// The lists always belong to one base, their owner, kept in state.cueBase:
// the base they were loaded from or last saved under, or the empty text
// while they belong to nothing. The store follows every change of the lists
// itself, so changed cues are never replaced unsaved and are only ever saved
// under their owner's base, never under another entry's.
//
// A load that fails on a file that is there, or is cut short, leaves the
// lists read-only for that owner (state.cueEditBlock says why): a save would
// overwrite lines that were never read.
//
// Changed cues are also saved on their own about a second after the last
// change (autosaveDelayMs), so a crash costs at most that second of work.
// Failures while the program runs are told on the player message line.
//
// An owner that is a playlist entry also knows the entry's media file
// (state.cueMediaPath). With state.lrcBesideSongs on, the cues travel as an
// LRC file beside it (lrcfile.h): an entry without cue files of its own gets
// the cues of that file, and changed cues saved to the cue files are written
// to it as well, unless another program made it.
#include "core/linefilepair.h"
#include "core/observed.h"
#include "karaoke/singalong.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <optional>

namespace tunorama {

struct MainWindowState;

class CueStore {
 public:
  explicit CueStore(MainWindowState& state);
  CueStore(const CueStore&) = delete;
  CueStore& operator=(const CueStore&) = delete;

  // The base name of an entry's cue files: its text followed by ".krk", or
  // only ".krk" for the empty text of "no entry selected".
  static QString baseFor(const QString& entryText);

  // How long after the last change the changed cues are saved on their own.
  static constexpr int kAutosaveDelayMs = 1000;

  // Empties both lists, makes base (with the entry's media file, empty for
  // no entry) their owner, then reads the frames file and the captions file
  // in that order. The lists count as unchanged afterwards. Returns false at
  // the first file that is missing or unreadable (or a list that would pass
  // kMaxEntries entries); what was read up to there stays. A missing frames
  // file therefore leaves both lists empty, even when the captions file
  // exists. When LRC files travel and the frames file is missing, the cues
  // come from the media file's LRC file where there is one (false when it
  // cannot be read).
  bool loadCues(const QString& base, const QString& mediaPath = QString());

  // Writes both files as one pair: both are replaced or neither is. The
  // frames list bounds both files: an index without a caption gets an empty
  // line, captions beyond the last frame are not written; a CR or LF inside
  // a frame or caption is written as a blank, so that every cue stays one
  // line. On success base owns the lists and they count as unchanged; on a
  // failure owner and change mark stay as they were. The lists themselves are
  // never changed by saving.
  PairWriteResult saveCues(const QString& base);

  // Runs on every tick. Shows the caption of the last cue, in time order,
  // whose second is at or before the position's (singalong.h): the line being
  // sung, also after a seek either way; "Karaoke" before the first cue. A
  // position text that is no second leaves the shown caption in place.
  void lookupCaption(const QString& positionText);

  // The cues in time order, sorted again only after the lists changed.
  const QVector<SingCue>& cuesInTimeOrder();

  // Whether the lists changed since they were loaded or last saved.
  bool hasUnsavedChanges() const { return changed_; }
  // The base that changed cues are saved under: the owner's, or ".krk" (the
  // base of "no entry selected") while the lists belong to nothing.
  QString ownerBase() const;

  // Saves changed cues under ownerBase(); unchanged cues are not written.
  // Returns whether nothing is left unsaved. A failed save keeps the cues
  // and their mark, and tells the user on the player message line, naming
  // the file (lastSaveFailure() holds the file and the reason). When LRC
  // files travel, a successful save also writes the owner's LRC file: an LRC
  // file that is there is replaced only while it holds exactly what this
  // program made of the cues as they were loaded or last written; any other
  // is another program's and left untouched. That, like an LRC file that
  // cannot be written, is told once a run without touching the cue files.
  bool saveChanges();
  const PairWriteResult& lastSaveFailure() const { return lastFailure_; }

  // Replaces the lists by base's cues, saving changed ones under their owner
  // first. When that save fails nothing is loaded and it returns false.
  bool replaceWith(const QString& base, const QString& mediaPath = QString());

  // The owner's LRC file while LRC files travel, else the empty text.
  QString ownerLrcPath() const;

  // Runs after every load: other cues (or none) replaced the lists.
  void subscribeReplaced(Signal::Handler h) { replaced_.subscribe(std::move(h)); }

  // Whether changed cues wait for the autosave.
  bool autosavePending() const { return autosave_.isActive(); }

 private:
  void writeOwnerLrc();
  void refreshLabels();
  void onListsChanged();
  // Ticking "LRC Beside Songs" brings in the owner's LRC cues where it has no
  // cue files, after saving changed ones.
  void onLrcOptionChanged();
  // What writing the owner's LRC file now would put there.
  QByteArray ownerLrcBytes() const;

  MainWindowState& state_;
  Signal replaced_;
  QVector<SingCue> timeOrder_;
  quint64 timeOrderRevisions_[3] = {~0ULL, ~0ULL, ~0ULL};
  bool changed_ = false;
  PairWriteResult lastFailure_;
  QTimer autosave_;
  // The owner's LRC file as this program made it of the cues as loaded or
  // last written; an LRC file holding anything else is not replaced.
  std::optional<QByteArray> ourLrc_;
  bool loading_ = false;  // the store's own writes to the lists are no change
  bool foreignLrcTold_ = false;
  bool lrcFailureTold_ = false;
};

}  // namespace tunorama
