// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timing a lyric text to a song: a cursor (state.lyricPos) walks through
// state.lyricText one line at a time, the current line waits in
// state.pendingCaption, and Add stamps it with state.frameText as a new cue.
//
// lyricText always holds lines ended by CR LF; lyricPos counts characters of
// it and goes back to 0 when another text is loaded, so a new text is read
// from its first line.
#include "karaoke/cuehistory.h"

#include <QString>

#include <functional>
#include <optional>

namespace tunorama {

struct MainWindowState;
class EventPump;
class Prompt;

// The longest line a read delivers, in UTF-16 units: as much as a line edit
// shows. A longer line in a lyric file is loaded as several lines of at most
// this length (a surrogate pair is never cut), so that one read, which lets
// events run for every character, stays bounded however the file is made.
inline constexpr int kMaxLyricLine = 32767;

// How much of a lyric file a load reads, as for LRC files: far above any
// real lyric text, and a bound on the time and memory a huge file or a wrong
// pick can take.
inline constexpr qsizetype kMaxLyricBytes = 16 * 1024 * 1024;

// The question Remove All asks before it empties the cue lists.
inline const QString kClearCuesQuestion =
    QStringLiteral("Are you sure? This will remove every cue from the lists!");

class LyricAuthoring {
 public:
  // prompt: asks before Remove All empties the cue lists.
  LyricAuthoring(MainWindowState& state, EventPump& pump, Prompt& prompt);

  // The Load action of the Load Text File dialog. Reads dir + "/" + name, or
  // name alone when it is an absolute path (a directory ending in the
  // separator gives two in a row, which still names the file) into lyricText, each line followed by CR LF (lines longer
  // than kMaxLyricLine cut into pieces), sets lyricLoaded and puts the cursor
  // back on the first line. Returns true when loaded, and the dialog then
  // closes. The text is UTF-8 (stray bytes read as Windows-1252), or UTF-16
  // after its byte-order mark; a last line without its line end is left out.
  // Of a file larger than kMaxLyricBytes the first kMaxLyricBytes are loaded,
  // the cut last line included, and the player message line says so.
  // When the file cannot be opened or read (an empty name, which names the
  // directory; a missing or unreadable file) it returns false and nothing
  // changes, lyricText included, so the dialog can stay open.
  bool loadLyricText(const QString& dir, const QString& name);

  // Moves lyricPos past the next line and puts that line into pendingCaption,
  // letting pending events run before each character it examines (timer ticks
  // go on during a read). With no CR at or after lyricPos the read ends at
  // the end of the text: pendingCaption gets what was collected, often
  // nothing, and lyricPos stays where it is. A read started while another is
  // in progress (through those events) is ignored; a text loaded by those
  // events restarts the read at the new text's first line.
  void readLyricLine();
  bool readInProgress() const { return reading_; }

  // Start/Skip: drops the pending line by reading the next one, then the
  // button reads "&Skip" for good. Ignored while a read is in progress.
  void skipLyricLine();

  // Where Add finds the engine's media time at the press, in seconds; nothing
  // while no track plays or is held.
  void setPositionSource(std::function<std::optional<double>()> source) { position_ = std::move(source); }

  // Add: appends the cue (frameText, pendingCaption), then reads the next
  // line. While the frame box holds what the tick wrote (state.frameFromTick)
  // and the engine has a position, the cue also gets that position in
  // hundredths (state.cueTimes) and its frame is the whole second the tick
  // shows for it; a frame typed by hand gives a cue without a precise time. Ignored as a whole while a read is in progress: pendingCaption
  // still holds the line just stamped, so it would stamp that line twice.
  // A list already holding kMaxEntries entries skips its append.
  void addCue();

  // Remove: removes entry selectedCue, or entry 0 with no selection, from
  // each list on its own: a list without that entry is left alone.
  void removeCue();

  // Remove All: when the lists hold cues, asks Yes/No (No the default) and
  // empties both lists on Yes; empty lists are left alone without a question.
  // Yes empties nothing when the lists changed or passed to another owner
  // while the question was open.
  void clearCues();

  // Add, Remove and Remove All change nothing while the lists are read-only
  // (state.cueEditBlock) and show why on the player message line.

  // Timing commands. A cue's time is its precise time, or for a cue without
  // one its frame as whole seconds (a frame that is no number of seconds has
  // no time and is left alone). The new time becomes the cue's precise time
  // and its frame the whole second the tick shows for it; no time goes below
  // 0. The selected cue stays selected.
  // Nudge: the selected cue moves by delta hundredths (nothing selected: nothing).
  void nudgeCue(int deltaHundredths);
  // Shift all: every cue moves by delta hundredths.
  void shiftAllCues(int deltaHundredths);
  // Re-stamp: the selected cue gets the engine's position now (none: nothing).
  void restampCue();

  // Undo and Redo of Add, Skip, Remove and Remove All (and the timing
  // commands): the lists, the selected cue, the lyric cursor and the pending
  // line come back. Undo of an Add brings its line back as the pending one.
  // Both are ignored while a read is in progress: the command that reads is
  // not recorded yet, and the read would move the cursor put back under it.
  void undo() {
    if (reading_) return;
    history_.undo(textsLoaded_);
    showNextLine();
  }
  void redo() {
    if (reading_) return;
    history_.redo(textsLoaded_);
    showNextLine();
  }
  // Empties the history: other cues replaced the lists.
  void forgetHistory() { history_.clear(); }
  const CueHistory& history() const { return history_; }

 private:
  // Runs a command and records it as one step of the history.
  template <typename Command>
  void recorded(Command&& command) {
    const CueSnapshot before = history_.snapshot(textsLoaded_);
    const quint64 generation = history_.generation();
    command();
    if (history_.generation() == generation) history_.record(before, textsLoaded_);
  }
  void addCueNow();
  // Puts the line after the cursor into state.nextCaption.
  void showNextLine();
  // Gives cue i the time hundredths (and the frame that goes with it).
  void setCueTime(int i, qint64 hundredths);
  // The time of cue i in hundredths, when it has one.
  std::optional<qint64> cueTime(int i) const;
  // Pads or cuts the times list to the frames list's length.
  void alignTimes();
  void skipNow();
  bool cuesEditable();
  MainWindowState& state_;
  EventPump& pump_;
  Prompt& prompt_;
  std::function<std::optional<double>()> position_;
  bool reading_ = false;
  quint64 textsLoaded_ = 0;  // tells a read that a new text came in under it
  CueHistory history_{state_};
};

}  // namespace tunorama
