// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run asks before it loses work: cues that cannot be saved
// (Retry, Close Without Saving, Cancel) and a playlist edited since its file
// was loaded or saved (Save, Don't Save, Cancel). Without questions (a
// signal, a logout that may not ask) nothing blocks and no playlist file
// changes. Through the session of the wired core.
#include "app/playercore.h"
#include "app/session.h"
#include "playlist/playlistedit.h"
#include "playlist/playlistfile.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Each value is the index of the chosen button in the list the question offers, so Cancel (2) also
// serves as the third answer of the playlist question.
enum Answer { Retry = 0, CloseWithoutSaving = 1, Cancel = 2 };
enum PlaylistAnswer { Save = 0, DontSave = 1 };

// One song sits in a fresh working directory. It is selected with Karaoke on, and the playlist is
// loaded from list.ply so that it starts out matching its file.
struct Rig : HeadlessProgram {
  TempDir wd{true};
  Rig() {
    addTrack(s(), "song.mp3", wd.slashed());
    s().clickToPlay = false;
    s().selectedTrack.set(0);
    s().karaokeMode = true;
    // The playlist is its file's, so only the cues can ask.
    writeBytes(wd.file("list.ply"), QFile::encodeName(wd.file("song.mp3")) + "\r\n");
    loadPlaylist(s(), {wd.path(), "list.ply"});
  }
  // Adds a cue with frame 4 and caption "stamped" to song.mp3's lists, which leaves the cues
  // unsaved.
  void stamp() {
    s().frameText = "4";
    s().pendingCaption = "stamped";
    core.lyrics().addCue();
  }
  // Locking creates an empty song.mp3.krk2 that only the owner can read, so saving cues fails.
  // Unlocking gives write permission back and leaves the file in place.
  void lockCaptions(bool locked) {
    if (locked) writeBytes(wd.file("song.mp3.krk2"), "");
    QFile::setPermissions(wd.file("song.mp3.krk2"),
                          locked ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
  }
};

// Each case runs twice: once with the default questions, which must neither ask nor refuse to end,
// and once with Questions::Ask.
TEST(CloseQuestions, AFailedCueSaveAsksAndCancelKeepsTheRun) {
  struct Case {
    const char* what;
    QList<int> answers;
    bool unlockOnRetry;
    bool ends;
    bool cuesSaved;
  };
  const Case cases[] = {
      {"Cancel", {Cancel}, false, false, false},
      {"Escape, the box's close", {}, false, false, false},
      {"Retry while the cause is there, then Cancel", {Retry, Cancel}, false, false, false},
      {"Retry once the cause is removed", {Retry}, true, true, true},
      {"Close Without Saving", {CloseWithoutSaving}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.stamp();
    r.lockCaptions(true);
    r.prompt.answers = c.answers;
    // whileAsking runs while the question is open, so the Retry that follows finds the file
    // writable again.
    if (c.unlockOnRetry) r.prompt.whileAsking = [&] { r.lockCaptions(false); };
    const bool ends = r.session.shutDown({});
    EXPECT_EQ(r.prompt.questions, 0) << "without questions nothing asks";
    EXPECT_TRUE(ends);

    Rig again;
    again.stamp();
    again.lockCaptions(true);
    again.prompt.answers = c.answers;
    if (c.unlockOnRetry) again.prompt.whileAsking = [&] { again.lockCaptions(false); };
    EXPECT_EQ(again.session.shutDown({}, Questions::Ask), c.ends);
    // At least one question, because Retry while the file is still locked asks a second time.
    EXPECT_GE(again.prompt.questions, 1);
    EXPECT_EQ(again.prompt.lastTitle, "Tunorama");
    EXPECT_EQ(again.prompt.lastAnswers, kFailedSaveAnswers);
    EXPECT_TRUE(again.prompt.lastText.contains(again.wd.file("song.mp3.krk2"))) << again.prompt.lastText.toStdString();
    // lastdir.ini only appears when the run really ends.
    EXPECT_EQ(QFile::exists(again.wd.file("lastdir.ini")), c.ends) << "a cancelled close writes nothing";
    // The file was locked empty, so a successful save leaves just the stamped caption line.
    EXPECT_EQ(readBytes(again.wd.file("song.mp3.krk2")) == QByteArray("stamped\r\n"), c.cuesSaved);
    EXPECT_EQ(again.core.cues().hasUnsavedChanges(), !c.cuesSaved);
  }
}

TEST(CloseQuestions, APlaylistEditedSinceItsFileAsksBeforeTheRunEnds) {
  struct Case {
    const char* what;
    std::function<void(Rig&)> edit;
    QList<int> answers;
    bool asks;
    bool ends;
    QByteArray fileAfter;  // list.ply afterwards
  };
  const QByteArray one = "/song.mp3\r\n";
  const QByteArray two = "/song.mp3\r\n/other.mp3\r\n";
  auto addOther = [](Rig& r) { addTrack(r.s(), "other.mp3", r.wd.slashed()); };
  const Case cases[] = {
      {"unchanged", [](Rig&) {}, {}, false, true, one},
      {"an entry added, Cancel", addOther, {Cancel}, true, false, one},
      {"an entry added, Don't Save", addOther, {DontSave}, true, true, one},
      {"an entry added, Save", addOther, {Save}, true, true, two},
      {"the entry removed, Save", [](Rig& r) {
         // Removing the only entry leaves a playlist whose saved file is empty.
         r.s().selectedTrack.set(0);
         r.core.removeTrack();
       }, {Save}, true, true, ""},
      {"saved after the edit", [](Rig& r) {
         // Saving right after the edit makes the playlist match its file again, so shutting down
         // asks nothing.
         addTrack(r.s(), "other.mp3", r.wd.slashed());
         savePlaylist(r.s(), {r.wd.path(), "list.ply"});
       }, {}, false, true, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    c.edit(r);
    r.prompt.answers = c.answers;
    EXPECT_EQ(r.session.shutDown({}, Questions::Ask), c.ends);
    // The cues are untouched, so the playlist question is the only one that can come.
    EXPECT_EQ(r.prompt.questions, c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_EQ(r.prompt.lastAnswers, kPlaylistAnswers);
      EXPECT_TRUE(r.prompt.lastText.contains(r.wd.file("list.ply"))) << r.prompt.lastText.toStdString();
    }
    QByteArray expected = c.fileAfter;
    expected.replace("/", QFile::encodeName(r.wd.path()) + "/");
    EXPECT_EQ(readBytes(r.wd.file("list.ply")), expected);
  }
}

TEST(CloseQuestions, ExitAndAQuietEndAskAsTheyShould) {
  {
    SCOPED_TRACE("Exit asks what the close box asks");
    Rig r;
    addTrack(r.s(), "other.mp3", r.wd.slashed());
    r.prompt.answers = {Cancel};
    EXPECT_FALSE(r.session.exitProgram(Questions::Ask));
    EXPECT_EQ(r.prompt.questions, 1);
  }
  {
    SCOPED_TRACE("a signal asks nothing and leaves the playlist file alone");
    Rig r;
    const auto before = readBytes(r.wd.file("list.ply"));
    addTrack(r.s(), "other.mp3", r.wd.slashed());
    // Even though the playlist was edited, Questions::None ends the run without asking and without
    // writing list.ply.
    EXPECT_TRUE(r.session.shutDown({}, Questions::None));
    EXPECT_EQ(r.prompt.questions, 0);
    EXPECT_EQ(readBytes(r.wd.file("list.ply")), before);
  }
  {
    SCOPED_TRACE("after New, Save opens the Save dialog and the run goes on");
    Rig r;
    r.prompt.answer = true;
    r.core.newPlaylist();
    addTrack(r.s(), "other.mp3", r.wd.slashed());
    int dialogs = 0;
    // The Save dialog is replaced by a counter. Choosing Save for a playlist that has no file
    // opens the dialog once and keeps the run going.
    r.session.showSaveDialog = [&] { ++dialogs; };
    r.prompt.answers = {Save};
    EXPECT_FALSE(r.session.shutDown({}, Questions::Ask));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(r.prompt.lastText.contains("not saved in a playlist file"));
  }
}

}  // namespace
