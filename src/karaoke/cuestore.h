#pragma once
// The cue lists of the track being worked on (state.cueFrames, state.cueCaptions),
// their two files and the caption lookup of every timer tick.
//
// Cue files for a base name b are bare names in the working directory:
// b + "1" holds one frame a line, b + "2" one caption a line, both written
// with CR LF after every line. Line k of both files forms cue k; nothing else
// ties them together, so after a load the two lists may differ in length.
#include <QString>

namespace tunorama {

struct MainWindowState;

class CueStore {
 public:
  explicit CueStore(MainWindowState& state);

  // The base name of an entry's cue files: its text followed by ".krk", or
  // only ".krk" for the empty text of "no entry selected".
  static QString baseFor(const QString& entryText);

  // Empties both lists, sets cueBase, then reads the frames file and the
  // captions file in that order. Returns false at the first file that is
  // missing or unreadable (or a list that would pass kMaxEntries entries);
  // what was read up to there stays. A missing frames file therefore leaves
  // both lists empty, even when the captions file exists.
  bool loadCues(const QString& base);

  // Sets cueBase and writes both files, skipping any step that fails: a file
  // that cannot be written keeps its old content and the other one is still
  // written. The frames list bounds both files: an index without a caption
  // gets an empty line, captions beyond the last frame are not written.
  void saveCues(const QString& base);

  // Runs on every tick. Shows the caption of the last cue whose frame equals
  // positionText character for character. A matching frame without a caption
  // (lists of unequal length) shows nothing new; no match leaves the shown
  // caption in place. Scans every cue: the last match has to win.
  void lookupCaption(const QString& positionText);

  // Called by the authoring commands whenever they change the lists.
  void markAuthored() { authored_ = true; }
  // Whether the lists were changed by authoring since the last loadCues, or
  // since the last saveCues that wrote both files completely.
  bool authoredSinceLastLoadOrSave() const { return authored_; }

  // For the selection handler, just before another entry's cues replace the
  // lists: saves them under outgoingBase when they hold authored changes, and
  // does nothing otherwise. Returns whether it saved.
  bool saveAuthoredBeforeReplacing(const QString& outgoingBase);

 private:
  MainWindowState& state_;
  bool authored_ = false;
};

}  // namespace tunorama
