// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/cuehistory.h"

#include "core/mainwindowstate.h"

namespace tunorama {

CueHistory::CueHistory(MainWindowState& state) : state_(state) {}

// The text tag is stored with the snapshot so that restore() can tell whether the cursor fields
// still belong to the lyric text that is loaded.
CueSnapshot CueHistory::snapshot(quint64 text) const {
  CueSnapshot s;
  s.frames = state_.cueFrames.items();
  s.captions = state_.cueCaptions.items();
  s.times = state_.cueTimes.items();
  s.selected = state_.selectedCue;
  s.lyricPos = state_.lyricPos;
  s.pending = state_.pendingCaption;
  s.startSkip = state_.startSkipCaption;
  s.text = text;
  return s;
}

void CueHistory::record(const CueSnapshot& before, quint64 text) {
  CueSnapshot after = snapshot(text);
  if (after == before) return;
  // Drops every undone step from index_ on. For example, with 3 steps, one Undo leaves index_ at
  // 2, and a new record erases step 2 before appending, leaving 3 steps, all done.
  steps_.erase(steps_.begin() + qsizetype(index_), steps_.end());
  steps_.push_back({before, std::move(after)});
  // Past kMaxSteps only the oldest step goes; index_ is then set to the new size.
  if (steps_.size() > size_t(kMaxSteps)) steps_.erase(steps_.begin());
  index_ = steps_.size();
  publish();
}

bool CueHistory::undo(quint64 text) {
  if (!canUndo()) return false;
  // Undo steps back first and then restores that step's before; redo restores after and then steps
  // forward, so index_ always counts the done steps.
  --index_;
  restore(steps_[index_].before, text);
  publish();
  return true;
}

bool CueHistory::redo(quint64 text) {
  if (!canRedo()) return false;
  restore(steps_[index_].after, text);
  ++index_;
  publish();
  return true;
}

void CueHistory::clear() {
  steps_.clear();
  index_ = 0;
  // A command that compares generation() before and after it runs sees this change and records
  // nothing.
  ++generation_;
  publish();
}

void CueHistory::restore(const CueSnapshot& s, quint64 text) {
  // Only lists that differ are written, so an Undo of a Skip changes no list.
  if (state_.cueFrames.items() != s.frames) state_.cueFrames.assign(s.frames);
  if (state_.cueCaptions.items() != s.captions) state_.cueCaptions.assign(s.captions);
  if (state_.cueTimes.items() != s.times) state_.cueTimes.assign(s.times);
  state_.selectedCue.set(s.selected);
  // With another lyric text loaded, the old cursor position would point into the wrong text, so
  // only the cues and the selection come back.
  if (s.text == text) {
    state_.lyricPos = s.lyricPos;
    state_.pendingCaption = s.pending;
    state_.startSkipCaption = s.startSkip;
  }
}

void CueHistory::publish() {
  state_.canUndoCues = canUndo();
  state_.canRedoCues = canRedo();
}

}  // namespace tunorama
