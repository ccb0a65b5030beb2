// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/cuestore.h"

#include "core/mainwindowstate.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace tunorama {
namespace {

using test::FakePrompt;
using test::hexBytes;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Each test gets a fresh working directory, a state and a store bound to that state, so cues are
// set up and checked through the state's lists directly.
class CueStoreTest : public ::testing::Test {
 protected:
  TempDir dir{true};  // cue files are bare names in the working directory
  MainWindowState state;
  // Declared after state because members are built in declaration order and the store takes state
  // when it is constructed.
  CueStore cues{state};

  // Both lists are replaced through assign, which the store counts as a change, as the tracking
  // test below shows.
  void setCues(const QStringList& frames, const QStringList& captions) {
    state.cueFrames.assign(frames);
    state.cueCaptions.assign(captions);
  }
};

// Failures name the case, not its bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
// The requires clause limits this overload to parameter structs that have a name member.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---- Saving and the file format ---------------------------------------------

struct SaveCase {
  const char* name;
  QStringList frames, captions;
  // The exact bytes expected in the frames file, as hex pairs for hexBytes; each saved line ends
  // in CR LF (0D 0A).
  const char* framesHex;
  const char* captionsHex;
  QStringList captionsLoadedBack;  // what loading the same base gives
};

class CueSaveTest : public CueStoreTest, public ::testing::WithParamInterface<SaveCase> {};

// Saves, checks both files byte for byte and the recorded owner, then overwrites the lists and
// loads the same base to see what comes back.
TEST_P(CueSaveTest, WritesBothFilesAndLoadsBack) {
  const SaveCase& c = GetParam();
  setCues(c.frames, c.captions);
  EXPECT_TRUE(cues.saveCues(QStringLiteral("song.mp3.krk")).ok);
  EXPECT_FALSE(cues.hasUnsavedChanges());

  // The two files are the base with '1' and '2' appended.
  EXPECT_EQ(readBytes(QStringLiteral("song.mp3.krk1")), hexBytes(c.framesHex));
  EXPECT_EQ(readBytes(QStringLiteral("song.mp3.krk2")), hexBytes(c.captionsHex));
  EXPECT_EQ(state.cueBase, QStringLiteral("song.mp3.krk"));
  EXPECT_EQ(state.cueFrames.items(), c.frames) << "saving leaves the lists alone";
  EXPECT_EQ(state.cueCaptions.items(), c.captions);

  // Values that no case expects, so a load that left the lists alone would fail the checks below.
  setCues({QStringLiteral("stale")}, {QStringLiteral("stale")});
  EXPECT_TRUE(cues.loadCues(QStringLiteral("song.mp3.krk")));
  EXPECT_EQ(state.cueFrames.items(), c.frames);
  EXPECT_EQ(state.cueCaptions.items(), c.captionsLoadedBack);
}

// TwoCues traces the format: frames "12" and "15" become 31 32 0D 0A 31 35 0D 0A. The captions
// file always gets exactly one line per frame, padded with empty lines or cut, and captions are
// written as UTF-8 (é becomes C3 A9). In the line-break case "c\r\nd" has two break characters and
// so becomes "c  d" with two blanks.
INSTANTIATE_TEST_SUITE_P(
    Format, CueSaveTest,
    ::testing::Values(
        SaveCase{"TwoCues",
                 {"12", "15"},
                 {"Hello", "World"},
                 "31 32 0D 0A 31 35 0D 0A",
                 "48 65 6C 6C 6F 0D 0A 57 6F 72 6C 64 0D 0A",
                 {"Hello", "World"}},
        SaveCase{"EmptyListsGiveEmptyFiles", {}, {}, "", "", {}},
        // A frame without a caption gets an empty line, so line k still pairs with line k.
        SaveCase{"FewerCaptionsThanFrames",
                 {"1", "2", "3"},
                 {"a"},
                 "31 0D 0A 32 0D 0A 33 0D 0A",
                 "61 0D 0A 0D 0A 0D 0A",
                 {"a", "", ""}},
        SaveCase{"CaptionsBeyondTheFramesAreNotWritten",
                 {"7"},
                 {"x", "y", "z"},
                 "37 0D 0A",
                 "78 0D 0A",
                 {"x"}},
        SaveCase{"TextIsStoredUnchanged",
                 {" 5", "05", "1,2"},
                 {"\"q\"", "", "\u00e9"},
                 "20 35 0D 0A 30 35 0D 0A 31 2C 32 0D 0A",
                 "22 71 22 0D 0A 0D 0A C3 A9 0D 0A",
                 {"\"q\"", "", "\u00e9"}},
        // A line break inside a caption would split it into two lines, and
        // every later caption would pair with the wrong frame.
        SaveCase{"LineBreaksInsideACaptionBecomeBlanks",
                 {"1", "2", "3"},
                 {"a\nb", "c\r\nd", "e"},
                 "31 0D 0A 32 0D 0A 33 0D 0A",
                 "61 20 62 0D 0A 63 20 20 64 0D 0A 65 0D 0A",
                 {"a b", "c  d", "e"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lists are empty, so both files should come out empty; the 100 bytes already there must not
// survive as a tail.
TEST_F(CueStoreTest, SaveReplacesLongerFiles) {
  ASSERT_TRUE(writeBytes(QStringLiteral("b1"), QByteArray(100, 'x')));
  ASSERT_TRUE(writeBytes(QStringLiteral("b2"), QByteArray(100, 'y')));
  cues.saveCues(QStringLiteral("b"));
  EXPECT_EQ(readBytes(QStringLiteral("b1")), QByteArray());
  EXPECT_EQ(readBytes(QStringLiteral("b2")), QByteArray());
}

// Both files are replaced together or not at all: a failure on either one
// leaves both old files, and the lists keep their owner and their mark.
TEST_F(CueStoreTest, AFailedSaveLeavesBothOldFiles) {
  struct Case {
    const char* what;
    const char* blocked;  // the file that cannot be replaced
    bool directory;       // a directory there; otherwise a read-only file
  };
  // Each file is blocked once as a directory and once as a read-only file, so a failure on either
  // half of the pair is covered.
  for (const Case& c : {Case{"frames file is a directory", "b1", true},
                        Case{"captions file is a directory", "b2", true},
                        Case{"frames file is read-only", "b1", false},
                        Case{"captions file is read-only", "b2", false}}) {
    SCOPED_TRACE(c.what);
    // A fresh working directory per case, so a block made by an earlier case cannot affect this
    // one.
    TempDir wd(true);
    MainWindowState s;
    CueStore store{s};
    writeBytes(QStringLiteral("b1"), "9\r\n");
    writeBytes(QStringLiteral("b2"), "nine\r\n");
    const QString blocked = QString::fromLatin1(c.blocked);
    if (c.directory) {
      QFile::remove(blocked);
      ASSERT_TRUE(QDir().mkdir(blocked));
      // The file inside makes the directory non-empty, and the snapshot after the save shows it
      // still there.
      writeBytes(blocked + QStringLiteral("/inside"), "kept");
    } else {
      QFile(blocked).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // own.krk has no files, so this load fails, but it still makes own.krk the owner; the
    // assignments after it then set the change mark.
    store.loadCues(QStringLiteral("own.krk"));
    s.cueFrames.assign({QStringLiteral("3")});
    s.cueCaptions.assign({QStringLiteral("three")});
    // The whole directory listing before the save, compared afterwards to show the old files
    // unchanged and no extra file left.
    const QStringList before = test::snapshotDir(wd.path());

    const PairWriteResult r = store.saveCues(QStringLiteral("b"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedPath, blocked);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(test::snapshotDir(wd.path()), before) << "old files kept, nothing left behind";
    // The owner stays own.krk rather than the base the save was aimed at.
    EXPECT_EQ(s.cueBase, QStringLiteral("own.krk"));
    EXPECT_TRUE(store.hasUnsavedChanges());
    QFile(blocked).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
}

// ---- Loading ----------------------------------------------------------------

struct LoadCase {
  const char* name;
  std::optional<QByteArray> framesFile, captionsFile;  // nothing: no such file
  // What loadCues must return: true only when both files exist, as the cases show.
  bool loaded;
  QStringList frames, captions;
};

class CueLoadTest : public CueStoreTest, public ::testing::WithParamInterface<LoadCase> {};

// Writes only the files a case provides, then checks the result, both lists, the owner and the
// selection.
TEST_P(CueLoadTest, ReadsTheTwoFilesIndependently) {
  const LoadCase& c = GetParam();
  if (c.framesFile) {
    ASSERT_TRUE(writeBytes(QStringLiteral("t.krk1"), *c.framesFile));
  }
  if (c.captionsFile) {
    ASSERT_TRUE(writeBytes(QStringLiteral("t.krk2"), *c.captionsFile));
  }
  // Earlier cues never survive a load, whatever its outcome.
  setCues({QStringLiteral("old")}, {QStringLiteral("old"), QStringLiteral("older")});
  // A selection to show that every load, failed or not, resets it to -1.
  state.selectedCue.set(0);

  EXPECT_EQ(cues.loadCues(QStringLiteral("t.krk")), c.loaded);
  EXPECT_EQ(state.cueFrames.items(), c.frames);
  EXPECT_EQ(state.cueCaptions.items(), c.captions);
  EXPECT_EQ(state.cueBase, QStringLiteral("t.krk"));
  EXPECT_EQ(state.selectedCue.get(), -1);
}

// The frames file is read first: without it nothing is read, not even an existing captions file.
// In the LF case the frames bytes "1\n", "\r2\n", "3" give "1" and "2", since the stray CR is
// dropped and the unended "3" is left out; the captions "a\rb\n", "\n", "c" give "ab" and "". A
// lone E9 byte comes back as é.
INSTANTIATE_TEST_SUITE_P(
    Files, CueLoadTest,
    ::testing::Values(
        LoadCase{"ThreeFramesTwoCaptions", hexBytes("31 0D 0A 32 0D 0A 33 0D 0A"),
                 hexBytes("61 0D 0A 62 0D 0A"), true, {"1", "2", "3"}, {"a", "b"}},
        LoadCase{"MissingFramesFileSkipsAnExistingCaptionsFile", std::nullopt,
                 hexBytes("61 0D 0A"), false, {}, {}},
        LoadCase{"MissingCaptionsFileKeepsTheFrames", hexBytes("39 0D 0A"), std::nullopt, false,
                 {"9"}, {}},
        LoadCase{"BothMissing", std::nullopt, std::nullopt, false, {}, {}},
        LoadCase{"EmptyFiles", QByteArray(), QByteArray(), true, {}, {}},
        // What LineScanner accepts beyond what saveCues writes.
        LoadCase{"LfEndingsStrayCrAndUnendedLastLine", hexBytes("31 0A 0D 32 0A 33"),
                 hexBytes("61 0D 62 0A 0A 63"), true, {"1", "2"}, {"ab", ""}},
        LoadCase{"CaptionSavedWithAnLfComesBackAsTwo", hexBytes("31 0D 0A"),
                 hexBytes("61 0A 62 0D 0A"), true, {"1"}, {"a", "b"}},
        LoadCase{"LegacyWindows1252Bytes", hexBytes("31 0D 0A"), hexBytes("E9 0D 0A"), true,
                 {"1"}, {"\u00e9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CueStoreTest, LoadStopsAtTheIndexLimitKeepingWhatFits) {
  QByteArray frames;
  // The loop runs kMaxEntries + 1 times, one frame line more than the limit.
  for (int i = 0; i <= kMaxEntries; ++i) frames.append("1\r\n");
  ASSERT_TRUE(writeBytes(QStringLiteral("big1"), frames));
  ASSERT_TRUE(writeBytes(QStringLiteral("big2"), "c\r\n"));

  // Too many frames fail the load, keeping the first kMaxEntries frames and reading no captions.
  EXPECT_FALSE(cues.loadCues(QStringLiteral("big")));
  EXPECT_EQ(state.cueFrames.size(), kMaxEntries);
  EXPECT_EQ(state.cueCaptions.size(), 0) << "the failure ends the load before the captions";
}

// ---- Precise times ----------------------------------------------------------

// Precise times go to a third file in the same commit; the frames and
// captions files stay byte for byte what whole-second cues give, and a load
// brings back the same cues and times, shown to the hundredth.
TEST_F(CueStoreTest, PreciseTimesGoToAThirdFileAndLoadBack) {
  // Times are in hundredths of a second: 250 is labelled 2.50 for frame 2, 6234 is 62.34 seconds,
  // shown as 1:02.34 for frame 62; a cue without a time shows its frame as typed.
  setCues({"2", "typed", "62"}, {"a", "b", "c"});
  state.cueTimes.assign({"250", "", "6234"});
  EXPECT_EQ(state.cueLabels.items(), (QStringList{"2.50", "typed", "1:02.34"}));
  ASSERT_TRUE(cues.saveCues(QStringLiteral("p.krk")).ok);
  // One line per cue, empty for the cue without a time.
  EXPECT_EQ(readBytes(QStringLiteral("p.krk3")), QByteArray("250\r\n\r\n6234\r\n"));
  const auto frames = readBytes(QStringLiteral("p.krk1"));
  const auto captions = readBytes(QStringLiteral("p.krk2"));

  {
    // A second working directory where the same cues are saved without times, to compare their
    // frames and captions files with the ones written above.
    TempDir plain{true};
    MainWindowState other;
    CueStore store{other};
    other.cueFrames.assign({"2", "typed", "62"});
    other.cueCaptions.assign({"a", "b", "c"});
    ASSERT_TRUE(store.saveCues(QStringLiteral("p.krk")).ok);
    EXPECT_EQ(readBytes(QStringLiteral("p.krk1")), frames);
    EXPECT_EQ(readBytes(QStringLiteral("p.krk2")), captions);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("p.krk3"))) << "cues without times write no third file";
  }

  MainWindowState fresh;
  CueStore reader{fresh};
  // A fresh state, so everything checked below comes from the three files.
  ASSERT_TRUE(reader.loadCues(QStringLiteral("p.krk")));
  EXPECT_EQ(fresh.cueFrames.items(), (QStringList{"2", "typed", "62"}));
  EXPECT_EQ(fresh.cueTimes.items(), (QStringList{"250", "", "6234"}));
  EXPECT_EQ(fresh.cueLabels.items(), (QStringList{"2.50", "typed", "1:02.34"}));

  // Once there, the third file follows the cues even when none has a time
  // left, so it never disagrees with the frames.
  fresh.cueTimes.assign({"", "", ""});
  ASSERT_TRUE(reader.saveCues(QStringLiteral("p.krk")).ok);
  // Three empty lines, one per cue.
  EXPECT_EQ(readBytes(QStringLiteral("p.krk3")), QByteArray("\r\n\r\n\r\n"));
}

// A times file that does not fit its frames file (another program edited the
// cues, or a file left behind) is ignored as a whole.
TEST_F(CueStoreTest, ATimesFileThatDisagreesWithTheFramesIsIgnored) {
  // Frames "2", "x" and "8" are paired with each times file. 799 hundredths fits frame 8 and 250
  // fits frame 2, but 870 belongs to second 9 and 251 to second 3, so those files are dropped; a
  // time for the typed frame "x" also drops the file.
  struct Case {
    const char* what;
    QByteArray times;
    QStringList loaded;
  } const cases[] = {
      {"fits", "250\r\n\r\n799\r\n", {"250", "", "799"}},
      {"one line short", "250\r\n\r\n", {"", "", ""}},
      {"one line more", "250\r\n\r\n799\r\n100\r\n", {"", "", ""}},
      {"a time of another second", "250\r\n\r\n870\r\n", {"", "", ""}},
      {"rounds the other way", "251\r\n\r\n799\r\n", {"", "", ""}},
      {"not a number", "2.50\r\n\r\n799\r\n", {"", "", ""}},
      {"a time for a typed frame", "250\r\n500\r\n799\r\n", {"", "", ""}},
  };
  ASSERT_TRUE(writeBytes(QStringLiteral("t.krk1"), "2\r\nx\r\n8\r\n"));
  ASSERT_TRUE(writeBytes(QStringLiteral("t.krk2"), "a\r\nb\r\nc\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeBytes(QStringLiteral("t.krk3"), c.times));
    // A rejected times file still lets the load succeed; only the times come back empty.
    EXPECT_TRUE(cues.loadCues(QStringLiteral("t.krk")));
    EXPECT_EQ(state.cueFrames.items(), (QStringList{"2", "x", "8"}));
    EXPECT_EQ(state.cueTimes.items(), c.loaded);
  }
}

// ---- Caption lookup ---------------------------------------------------------

struct LookupCase {
  const char* name;
  QStringList frames, captions;
  // Each position in turn, with the caption shown after its lookup.
  std::vector<std::pair<QString, QString>> ticks;
};

class CaptionLookupTest : public CueStoreTest, public ::testing::WithParamInterface<LookupCase> {};

// The display is not reset between ticks, so each case's positions are checked in order and a tick
// may show what an earlier one left.
TEST_P(CaptionLookupTest, ShowsTheLineOfTheLastCueAtOrBeforeThePosition) {
  const LookupCase& c = GetParam();
  setCues(c.frames, c.captions);
  for (const auto& [position, shown] : c.ticks) {
    cues.lookupCaption(position);
    EXPECT_EQ(state.captionDisplay.get(), shown) << "after position \"" << position.toStdString()
                                                 << "\"";
  }
}

// In the first case only "5" is a second: at 4 nothing is at or before it, so "Karaoke"; "x" is no
// number and keeps "five". With two cues at second 3 the later one in the lists wins. A frame with
// no caption at its index never shows: in the missing-caption case the third frame "1" is skipped
// and position 1 shows "one". An empty caption is shown as empty, not as "Karaoke".
INSTANTIATE_TEST_SUITE_P(
    Ticks, CaptionLookupTest,
    ::testing::Values(
        // Only a frame of plain digits is a second.
        LookupCase{"FramesThatAreNoSecondNeverShow",
                   {"05", "5.0", " 5", "5 ", "5"},
                   {"zero-five", "five-point-oh", "blank-five", "five-blank", "five"},
                   {{"4", "Karaoke"}, {"5", "five"}, {"6", "five"}, {"x", "five"}}},
        LookupCase{"NoCueLeavesKaraoke",
                   {"05", "5.0", " 5"},
                   {"a", "b", "c"},
                   {{"5", "Karaoke"}, {"", "Karaoke"}}},
        LookupCase{"LastOfTwoCuesOfOneSecondWins",
                   {"3", "4", "3"},
                   {"first", "other", "second"},
                   {{"3", "second"}, {"4", "other"}}},
        LookupCase{"KaraokeUntilTheFirstCueThenKept",
                   {"2", "4"},
                   {"two", "four"},
                   {{"0", "Karaoke"},
                    {"1", "Karaoke"},
                    {"2", "two"},
                    {"3", "two"},
                    {"4", "four"},
                    {"5", "four"},
                    {"2", "two"}}},
        // A seek either way shows the line of the new place at once.
        LookupCase{"SeeksBothWays",
                   {"2", "4", "8"},
                   {"two", "four", "eight"},
                   {{"9", "eight"}, {"3", "two"}, {"1", "Karaoke"}, {"5", "four"}, {"0", "Karaoke"}}},
        LookupCase{"ListsOutOfTimeOrderGoByTime",
                   {"8", "2", "4"},
                   {"eight", "two", "four"},
                   {{"3", "two"}, {"4", "four"}, {"7", "four"}, {"8", "eight"}}},
        LookupCase{"EmptyListsDoNothing", {}, {}, {{"0", "Karaoke"}}},
        LookupCase{"FramesPastTheLastCaptionNeverShow",
                   {"1", "2", "1"},
                   {"one"},
                   {{"0", "Karaoke"}, {"2", "one"}, {"1", "one"}}},
        LookupCase{"EmptyCaptionIsShown", {"1", "2"}, {"one", ""}, {{"1", "one"}, {"2", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Precise times order the cues and give their second; other cues replacing
// the lists bring back "Karaoke".
TEST_F(CueStoreTest, PreciseTimesAndReplacedLists) {
  // The frames lie in reverse order. If 260 counted as second 2, "late" would show at position 2;
  // the expected "early" there shows that 260 counts at second 3.
  setCues({QStringLiteral("3"), QStringLiteral("2")}, {QStringLiteral("late"), QStringLiteral("early")});
  state.cueTimes.assign({QStringLiteral("260"), QStringLiteral("240")});
  cues.lookupCaption(QStringLiteral("2"));
  EXPECT_EQ(state.captionDisplay.get(), QStringLiteral("early"));
  cues.lookupCaption(QStringLiteral("3"));
  EXPECT_EQ(state.captionDisplay.get(), QStringLiteral("late"));
  // With the lists emptied, no cue is at or before any position, so the idle text returns.
  cues.loadCues(QStringLiteral("none.krk"));  // no such files: the lists empty
  EXPECT_EQ(state.captionDisplay.get(), QStringLiteral("Karaoke"));
}

// Both cues sit at second 1, so each lookup picks "b"; the first sets it and the second sets the
// same text, which must not notify.
TEST_F(CueStoreTest, LookupOfAnUnchangedCaptionRaisesNoChange) {
  setCues({QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("b")});
  int changes = 0;
  state.captionDisplay.subscribe([&] { ++changes; });
  cues.lookupCaption(QStringLiteral("1"));
  cues.lookupCaption(QStringLiteral("1"));
  EXPECT_EQ(changes, 1);
}

// ---- Owner and changes -------------------------------------------------------

// Every way of changing either list counts, whoever makes the change; the
// store's own loads do not.
TEST_F(CueStoreTest, EveryChangeOfEitherListIsTracked) {
  // The five ways an ObservedList can change.
  const std::function<void(ObservedList&)> edits[] = {
      [](ObservedList& l) { l.append(QStringLiteral("x")); },
      [](ObservedList& l) { l.replace(0, QStringLiteral("x")); },
      [](ObservedList& l) { l.removeAt(0); },
      [](ObservedList& l) { l.clear(); },
      [](ObservedList& l) { l.assign({QStringLiteral("x")}); },
  };
  writeBytes(QStringLiteral("a.krk1"), "1\r\n");
  writeBytes(QStringLiteral("a.krk2"), "one\r\n");
  // Each edit is tried on each list after a fresh load, which clears the change mark that the
  // previous edit set.
  for (ObservedList* list : {&state.cueFrames, &state.cueCaptions}) {
    for (const auto& edit : edits) {
      ASSERT_TRUE(cues.loadCues(QStringLiteral("a.krk")));
      EXPECT_FALSE(cues.hasUnsavedChanges());
      edit(*list);
      EXPECT_TRUE(cues.hasUnsavedChanges());
    }
  }
  cues.loadCues(QStringLiteral("missing.krk"));  // even a failed load replaces the lists
  EXPECT_FALSE(cues.hasUnsavedChanges());
}

// saveChanges with nothing changed succeeds without writing. replaceWith saves the changed cues
// under the current owner, then loads the new base.
TEST_F(CueStoreTest, ChangedCuesAreSavedUnderTheirOwnerOnly) {
  writeBytes(QStringLiteral("a.krk1"), "1\r\n");
  writeBytes(QStringLiteral("a.krk2"), "one\r\n");
  ASSERT_TRUE(cues.loadCues(QStringLiteral("a.krk")));
  const QStringList before = test::snapshotDir(dir.path());
  EXPECT_TRUE(cues.saveChanges());
  EXPECT_EQ(test::snapshotDir(dir.path()), before) << "unchanged cues are not written";

  state.cueFrames.append(QStringLiteral("2"));
  state.cueCaptions.append(QStringLiteral("two"));
  // True even though b.krk has no files, so the result follows the save, not the load.
  EXPECT_TRUE(cues.replaceWith(QStringLiteral("b.krk")));
  EXPECT_EQ(readBytes(QStringLiteral("a.krk1")), QByteArray("1\r\n2\r\n"));
  EXPECT_EQ(readBytes(QStringLiteral("a.krk2")), QByteArray("one\r\ntwo\r\n"));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("b.krk1"))) << "the new owner's files are only read";
  EXPECT_EQ(state.cueBase, QStringLiteral("b.krk"));
  // The new owner's files do not exist, so its load leaves empty lists.
  EXPECT_EQ(state.cueFrames.size(), 0);
}

// With no load yet, the cues are saved as .krk1 and .krk2, and that base becomes the owner.
TEST_F(CueStoreTest, ChangedCuesOfNoOwnerGoUnderTheBareBase) {
  state.cueFrames.append(QStringLiteral("5"));
  state.cueCaptions.append(QStringLiteral("five"));
  EXPECT_TRUE(cues.saveChanges());
  EXPECT_EQ(readBytes(QStringLiteral(".krk1")), QByteArray("5\r\n"));
  EXPECT_EQ(readBytes(QStringLiteral(".krk2")), QByteArray("five\r\n"));
  EXPECT_EQ(state.cueBase, QStringLiteral(".krk"));
}

TEST_F(CueStoreTest, AFailedSaveKeepsTheCuesSkipsTheLoadAndTellsTheUserOnce) {
  for (const char* name : {"a.krk1", "b.krk1"}) writeBytes(QString::fromLatin1(name), "1\r\n");
  for (const char* name : {"a.krk2", "b.krk2"}) writeBytes(QString::fromLatin1(name), "one\r\n");
  ASSERT_TRUE(cues.loadCues(QStringLiteral("a.krk")));
  state.cueFrames.append(QStringLiteral("2"));
  state.cueCaptions.append(QStringLiteral("two"));
  // Only the captions file is blocked, yet the snapshot shows the frames file unchanged too.
  QFile(QStringLiteral("a.krk2")).setPermissions(QFile::ReadOwner);
  const QStringList before = test::snapshotDir(dir.path());

  // The failed save stops the replacement: the lists, the owner and the change mark stay as they
  // were.
  EXPECT_FALSE(cues.replaceWith(QStringLiteral("b.krk")));
  EXPECT_EQ(test::snapshotDir(dir.path()), before);
  EXPECT_EQ(state.cueFrames.items(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(state.cueCaptions.items(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  EXPECT_EQ(state.cueBase, QStringLiteral("a.krk"));
  EXPECT_TRUE(cues.hasUnsavedChanges());
  // The message names the file by its full path in the working directory, while failedPath below
  // keeps the name as it was given.
  EXPECT_TRUE(state.playerMessage.get().contains(dir.file(QStringLiteral("a.krk2"))))
      << state.playerMessage.get().toStdString();
  EXPECT_EQ(cues.lastSaveFailure().failedPath, QStringLiteral("a.krk2"));

  // Once the file can be written, the next replacement saves them.
  QFile(QStringLiteral("a.krk2")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  // This time the save succeeds and the load of b.krk follows, leaving b's single caption.
  EXPECT_TRUE(cues.replaceWith(QStringLiteral("b.krk")));
  EXPECT_EQ(readBytes(QStringLiteral("a.krk2")), QByteArray("one\r\ntwo\r\n"));
  EXPECT_EQ(state.cueCaptions.items(), QStringList{QStringLiteral("one")});
}

}  // namespace
}  // namespace tunorama
