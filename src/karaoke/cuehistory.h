// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and Redo of the cue editing commands. Every command that changes the
// cue lists or the lyric cursor records the state before it and after it;
// Undo puts the state before back, Redo the state after. The history is
// QtCore only (the window only offers the two commands and their keys) and
// belongs to the lists' owner: it is emptied whenever other cues replace the
// lists (CueStore::loadCues).
//
// The state of a step is what the timer sees: the three cue lists, the
// selected cue, and the lyric cursor with the pending line and the Start/Skip
// caption. The cursor comes back only while the same lyric text is loaded;
// after a new text an Undo restores the cues alone.
#include <QString>
#include <QStringList>

#include <vector>

namespace tunorama {

struct MainWindowState;

struct CueSnapshot {
  QStringList frames, captions, times;
  int selected = -1;
  int lyricPos = 0;
  QString pending;
  QString startSkip;
  quint64 text = 0;  // which lyric text the cursor walks through
  bool operator==(const CueSnapshot&) const = default;
};

class CueHistory {
 public:
  explicit CueHistory(MainWindowState& state);
  CueHistory(const CueHistory&) = delete;
  CueHistory& operator=(const CueHistory&) = delete;

  // How many steps are kept; the oldest go first.
  static constexpr int kMaxSteps = 500;

  // The state now; text tells which lyric text is loaded.
  CueSnapshot snapshot(quint64 text) const;
  // Records a step from before to the state now, dropping the steps that
  // were undone. Nothing is recorded when nothing changed.
  void record(const CueSnapshot& before, quint64 text);
  // Whether a step is there to undo or redo (also in
  // state.canUndoCues / state.canRedoCues for the window).
  bool canUndo() const { return index_ > 0; }
  bool canRedo() const { return index_ < steps_.size(); }
  // Puts the state before the last step back; text is the lyric text loaded
  // now. Returns false with nothing to undo.
  bool undo(quint64 text);
  bool redo(quint64 text);
  void clear();
  // Changes with every clear(): a command that saw it change while it ran
  // (events during a read loaded other cues) records nothing.
  quint64 generation() const { return generation_; }

 private:
  struct Step {
    CueSnapshot before, after;
  };
  void restore(const CueSnapshot& s, quint64 text);
  void publish();

  MainWindowState& state_;
  std::vector<Step> steps_;
  size_t index_ = 0;  // steps_[0, index_) are done
  quint64 generation_ = 0;
};

}  // namespace tunorama
