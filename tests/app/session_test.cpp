// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, first run and shutdown in a fresh temporary working directory.
#include "app/playercore.h"
#include "app/session.h"
#include "support/fakeengine.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// File contents; "%D" stands for the working directory. nullptr: no file.
struct StartCase {
  // Contents of the used1ce marker file, or null for no file; only the kMark text counts as a used
  // marker, so other text, lower case or an empty file still make a welcome.
  const char* what;
  const char* used1ce;
  // Contents of lastdir.ini and lastfile.ini; together they name the playlist that start-up
  // reloads.
  const char* lastdir;
  const char* lastfile;
  const char* playlist;  // written as list.ply
  // Contents of DEFAULT.KRK1 and DEFAULT.KRK2, the default cue files.
  const char* krk1;
  const char* krk2;
  // Expected
  QStringList tracks;
  // Expected cue frames and captions after start-up.
  QStringList frames;
  QStringList captions;
  const char* title;
  const char* cueBase;  // the owner of the cue lists: set only by loading the default cues
  // What the first checkFirstRun returns.
  bool welcome;
  // Whether startUp hands back a hidden load dialog.
  bool hiddenLoad;
  const char* closeDir;   // the bytes a close writes, %D expanded
  const char* closeFile;
};

const char* kMark = "7C0FFEE\r\n";

// Each row runs through a fresh directory; for example, the relative-line row's playlist
// "%D/a.mp3, b.mp3, an empty line, %D/c.mp3" yields tracks a.mp3, b.mp3 and c.mp3, so the empty
// line is skipped and the later line is still read.
const StartCase kCases[] = {
    {"first run: no marker", nullptr, "%D/\r\n", "list.ply\r\n", "%D/a.mp3\r\n", "1\r\n", "x\r\n",
     {}, {}, {}, "Tunorama", "", true, false, "%D/\r\n", "list.ply\r\n"},
    {"marker with other text", "OTHER\r\n", "%D/\r\n", "list.ply\r\n", "%D/a.mp3\r\n", nullptr, nullptr,
     {"a.mp3"}, {}, {}, "Tunorama - list.ply", "DEFAULT.KRK", true, false, "%D/\r\n", "list.ply\r\n"},
    {"marker in lower case", "7c0ffee\r\n", nullptr, nullptr, nullptr, nullptr, nullptr,
     {}, {}, {}, "Tunorama", "", true, true, "\r\n", "\r\n"},
    {"empty marker file", "", nullptr, nullptr, nullptr, nullptr, nullptr,
     {}, {}, {}, "Tunorama", "", true, false, "\r\n", "\r\n"},
    {"missing lastdir.ini", kMark, nullptr, "list.ply\r\n", nullptr, nullptr, nullptr,
     {}, {}, {}, "Tunorama", "", false, true, "\r\n", "list.ply\r\n"},
    {"empty lastfile.ini", kMark, "%D/\r\n", "", nullptr, nullptr, nullptr,
     {}, {}, {}, "Tunorama", "", false, true, "%D/\r\n", "\r\n"},
    {"empty lines after a close with nothing loaded", kMark, "\r\n", "\r\n", nullptr, nullptr, nullptr,
     {}, {}, {}, "Tunorama", "", false, true, "\r\n", "\r\n"},
    {"stored directory no longer exists: kept", kMark, "/nonexistent/lists/\r\n", "x.ply\r\n", nullptr,
     nullptr, nullptr, {}, {}, {}, "Tunorama", "", false, true, "/nonexistent/lists/\r\n",
     "x.ply\r\n"},
    {"missing playlist file", kMark, "%D/\r\n", "gone.ply\r\n", nullptr, "1\r\n", "x\r\n",
     {}, {}, {}, "Tunorama", "", false, true, "%D/\r\n", "gone.ply\r\n"},
    {"relative line in the middle keeps the later lines", kMark, "%D/\r\n", "list.ply\r\n",
     "%D/a.mp3\r\nb.mp3\r\n\r\n%D/c.mp3\r\n", "4\r\n", "four\r\n",
     {"a.mp3", "b.mp3", "c.mp3"}, {"4"}, {"four"}, "Tunorama - list.ply", "DEFAULT.KRK", false, false,
     "%D/\r\n", "list.ply\r\n"},
    {"hand-edited with LF-only line ends", kMark, "%D/\n", "list.ply\n", "%D/a.mp3\n", nullptr,
     nullptr, {"a.mp3"}, {}, {}, "Tunorama - list.ply", "DEFAULT.KRK", false, false, "%D/\r\n",
     "list.ply\r\n"},
    {"saved with byte-order marks", kMark, "\xEF\xBB\xBF%D/\r\n",
     "\xEF\xBB\xBFlist.ply\r\n", "\xEF\xBB\xBF%D/a.mp3\r\n", nullptr, nullptr, {"a.mp3"}, {}, {},
     "Tunorama - list.ply", "DEFAULT.KRK", false, false, "%D/\r\n", "list.ply\r\n"},
    {"default cues without their captions file", kMark, "%D/\r\n", "list.ply\r\n", "%D/a.mp3\r\n",
     "4\r\n9\r\n", nullptr, {"a.mp3"}, {"4", "9"}, {}, "Tunorama - list.ply", "DEFAULT.KRK", false, false,
     "%D/\r\n", "list.ply\r\n"},
};

using Program = HeadlessProgram;

QByteArray expand(const char* text, const QString& dir) {
  // encodeName turns the directory into the file-name bytes of the local encoding, so expected
  // bytes match what the program itself writes for the path.
  return QByteArray(text).replace("%D", QFile::encodeName(dir));
}

}  // namespace

TEST(Session, StartUpScenariosAndWhatACloseWrites) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir wd(true);
    const QString d = wd.path();
    if (c.used1ce) writeBytes(wd.file("used1ce"), c.used1ce);
    if (c.lastdir) writeBytes(wd.file("lastdir.ini"), expand(c.lastdir, d));
    if (c.lastfile) writeBytes(wd.file("lastfile.ini"), expand(c.lastfile, d));
    if (c.playlist) writeBytes(wd.file("list.ply"), expand(c.playlist, d));
    if (c.krk1) writeBytes(wd.file("DEFAULT.KRK1"), c.krk1);
    if (c.krk2) writeBytes(wd.file("DEFAULT.KRK2"), c.krk2);

    Program program;
    // Binds HeadlessProgram's members in declaration order; the names must stay in that order.
    auto& [engine, prompt, pump, core, session] = program;
    // A stale current track, so the test shows that startUp resets it to 0 in every case.
    core.state.currentTrack = 5;
    const StartupOutcome out = session.startUp();

    EXPECT_EQ(core.state.trackNames.items(), c.tracks);
    EXPECT_EQ(core.state.trackDirs.size(), c.tracks.size());
    EXPECT_EQ(core.state.currentTrack, 0);
    EXPECT_EQ(core.state.cueFrames.items(), c.frames);
    EXPECT_EQ(core.state.cueCaptions.items(), c.captions);
    EXPECT_EQ(core.state.windowTitle.get(), c.title);
    EXPECT_EQ(core.state.cueBase, c.cueBase);
    EXPECT_EQ(out.hiddenLoadDialog.has_value(), c.hiddenLoad);
    EXPECT_FALSE(out.addFilesDir.isEmpty());
    EXPECT_EQ(session.checkFirstRun(), c.welcome);
    // Only the first check after a start can welcome; repeating it must answer false.
    EXPECT_FALSE(session.checkFirstRun());  // every later activation: nothing
    // Whatever the marker held before, after start-up it begins with the kMark text.
    EXPECT_EQ(readBytes(wd.file("used1ce")).value_or("none").startsWith("7C0FFEE\r\n"), true);

    int dialogsClosed = 0;
    // shutDown calls the dialog-closing callback exactly once before it writes the start-up files
    // and closes the engine last.
    session.shutDown([&] { ++dialogsClosed; });
    EXPECT_EQ(dialogsClosed, 1);
    EXPECT_EQ(engine.calls.last(), "closeEngine()");
    // Close writes the stored directory and file back even when they did not load, as the
    // nonexistent-directory and missing-playlist rows show; a missing file is written as an empty
    // line.
    EXPECT_EQ(readBytes(wd.file("lastdir.ini")), expand(c.closeDir, d));
    EXPECT_EQ(readBytes(wd.file("lastfile.ini")), expand(c.closeFile, d));
  }
}

TEST(Session, ASecondRunRestoresWhatTheFirstClosed) {
  TempDir wd(true);
  // No marker is written, so the first program sees a first run.
  writeBytes(wd.file("list.ply"), expand("%D/a.mp3\r\n%D/b.mp3\r\n", wd.path()));
  {
    Program first;
    first.session.startUp();
    EXPECT_TRUE(first.session.checkFirstRun());
    // Loading the playlist is what makes the first shutdown record its folder and name for the
    // second start.
    loadPlaylist(first.core.state, {wd.path(), "list.ply"});
    first.session.shutDown({});
  }
  Program second;
  second.session.startUp();
  EXPECT_FALSE(second.session.checkFirstRun());
  EXPECT_EQ(second.core.state.trackNames.items(), (QStringList{"a.mp3", "b.mp3"}));
  EXPECT_EQ(second.core.state.windowTitle.get(), "Tunorama - list.ply");
}

TEST(Session, ShutdownInKaraokeModeSavesTheSelectedEntrysCues) {
  struct Case {
    int select;
    const char* base;
  };
  // With entry 1 the cues go to b.mp3.krk1 and b.mp3.krk2; with no selection (-1) the name part is
  // empty, giving .krk1 and .krk2.
  for (const Case c : {Case{1, "b.mp3.krk"}, Case{-1, ".krk"}}) {
    TempDir wd(true);
    Program program;
    auto& [engine, prompt, pump, core, session] = program;
    session.startUp();
    for (const char* n : {"a.mp3", "b.mp3"}) {
      core.state.trackNames.append(n);
      // The track folder is "/m/", yet the expected cue files are read from the working directory.
      core.state.trackDirs.append("/m/");
    }
    core.state.clickToPlay = false;
    core.state.selectedTrack.set(c.select);
    core.state.karaokeMode = true;
    // The cues go straight into the lists, not through an editing command, and shutdown still
    // writes them.
    core.state.cueFrames.append("12");
    core.state.cueCaptions.append("Hello");
    session.shutDown({});
    EXPECT_EQ(readBytes(wd.file(QString(c.base) + "1")), QByteArray("12\r\n")) << c.base;
    EXPECT_EQ(readBytes(wd.file(QString(c.base) + "2")), QByteArray("Hello\r\n")) << c.base;
  }
}

TEST(Session, CloseAndExitWriteOnlyChangedCues) {
  // Cues loaded and left alone are written by neither; Exit writes no
  // start-up file but keeps changed cues (the table in cueownership_test
  // covers where they land).
  for (const bool byExit : {false, true}) {
    SCOPED_TRACE(byExit ? "exit" : "close");
    TempDir wd(true);
    writeBytes(wd.file("a.mp3.krk1"), "1\r\n");
    writeBytes(wd.file("a.mp3.krk2"), "one\r\n");
    Program program;
    auto& [engine, prompt, pump, core, session] = program;
    core.state.trackNames.append("a.mp3");
    core.state.trackDirs.append(wd.slashed());
    core.state.clickToPlay = false;
    core.state.selectedTrack.set(0);
    core.state.karaokeMode = true;
    // Turning karaoke mode on with the entry selected loads a.mp3.krk1 from the track's folder.
    ASSERT_EQ(core.state.cueFrames.items(), QStringList{"1"});
    const QStringList before = snapshotDir(wd.path());
    if (byExit) {
      session.exitProgram();
      // Exit leaves the folder byte-for-byte as it was: no start-up files, no cue rewrite, and the
      // engine is not closed.
      EXPECT_EQ(snapshotDir(wd.path()), before);
      EXPECT_FALSE(engine.calls.contains("closeEngine()"));
    } else {
      session.shutDown({});
      // Hidden files are listed too, so any dot-file a close wrote would show; only the two ini
      // files are new.
      EXPECT_EQ(QDir(wd.path()).entryList(QDir::Files | QDir::Hidden),
                (QStringList{"a.mp3.krk1", "a.mp3.krk2", "lastdir.ini", "lastfile.ini"}));
      EXPECT_EQ(readBytes(wd.file("a.mp3.krk1")), QByteArray("1\r\n"));
    }
  }
}
