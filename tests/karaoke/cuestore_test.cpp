#include "karaoke/cuestore.h"

#include "core/mainwindowstate.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

namespace tunorama {
namespace {

using test::hexBytes;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

class CueStoreTest : public ::testing::Test {
 protected:
  TempDir dir{true};  // cue files are bare names in the working directory
  MainWindowState state;
  CueStore cues{state};

  void setCues(const QStringList& frames, const QStringList& captions) {
    state.cueFrames.assign(frames);
    state.cueCaptions.assign(captions);
  }
};

// Failures name the case, not its bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---- Saving and the file format ---------------------------------------------

struct SaveCase {
  const char* name;
  QStringList frames, captions;
  const char* framesHex;
  const char* captionsHex;
  QStringList captionsLoadedBack;  // what loading the same base gives
};

class CueSaveTest : public CueStoreTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(CueSaveTest, WritesBothFilesAndLoadsBack) {
  const SaveCase& c = GetParam();
  setCues(c.frames, c.captions);
  cues.saveCues(QStringLiteral("song.mp3.krk"));

  EXPECT_EQ(readBytes(QStringLiteral("song.mp3.krk1")), hexBytes(c.framesHex));
  EXPECT_EQ(readBytes(QStringLiteral("song.mp3.krk2")), hexBytes(c.captionsHex));
  EXPECT_EQ(state.cueBase, QStringLiteral("song.mp3.krk"));
  EXPECT_EQ(state.cueFrames.items(), c.frames) << "saving leaves the lists alone";
  EXPECT_EQ(state.cueCaptions.items(), c.captions);

  setCues({QStringLiteral("stale")}, {QStringLiteral("stale")});
  EXPECT_TRUE(cues.loadCues(QStringLiteral("song.mp3.krk")));
  EXPECT_EQ(state.cueFrames.items(), c.frames);
  EXPECT_EQ(state.cueCaptions.items(), c.captionsLoadedBack);
}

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
                 {"\"q\"", "", "\u00e9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CueStoreTest, SaveReplacesLongerFiles) {
  ASSERT_TRUE(writeBytes(QStringLiteral("b1"), QByteArray(100, 'x')));
  ASSERT_TRUE(writeBytes(QStringLiteral("b2"), QByteArray(100, 'y')));
  cues.saveCues(QStringLiteral("b"));
  EXPECT_EQ(readBytes(QStringLiteral("b1")), QByteArray());
  EXPECT_EQ(readBytes(QStringLiteral("b2")), QByteArray());
}

TEST_F(CueStoreTest, SaveSkipsAFileThatCannotBeWritten) {
  // A directory where the frames file would go: that file fails, the captions
  // file is still written.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("b1")));
  setCues({QStringLiteral("3")}, {QStringLiteral("three")});
  cues.saveCues(QStringLiteral("b"));
  EXPECT_TRUE(QFileInfo(QStringLiteral("b1")).isDir());
  EXPECT_EQ(readBytes(QStringLiteral("b2")), hexBytes("74 68 72 65 65 0D 0A"));
  EXPECT_EQ(state.cueBase, QStringLiteral("b"));
}

// ---- Loading ----------------------------------------------------------------

struct LoadCase {
  const char* name;
  std::optional<QByteArray> framesFile, captionsFile;  // nothing: no such file
  bool loaded;
  QStringList frames, captions;
};

class CueLoadTest : public CueStoreTest, public ::testing::WithParamInterface<LoadCase> {};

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
  state.selectedCue.set(0);

  EXPECT_EQ(cues.loadCues(QStringLiteral("t.krk")), c.loaded);
  EXPECT_EQ(state.cueFrames.items(), c.frames);
  EXPECT_EQ(state.cueCaptions.items(), c.captions);
  EXPECT_EQ(state.cueBase, QStringLiteral("t.krk"));
  EXPECT_EQ(state.selectedCue.get(), -1);
}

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
  for (int i = 0; i <= kMaxEntries; ++i) frames.append("1\r\n");
  ASSERT_TRUE(writeBytes(QStringLiteral("big1"), frames));
  ASSERT_TRUE(writeBytes(QStringLiteral("big2"), "c\r\n"));

  EXPECT_FALSE(cues.loadCues(QStringLiteral("big")));
  EXPECT_EQ(state.cueFrames.size(), kMaxEntries);
  EXPECT_EQ(state.cueCaptions.size(), 0) << "the failure ends the load before the captions";
}

// ---- Caption lookup ---------------------------------------------------------

struct LookupCase {
  const char* name;
  QStringList frames, captions;
  // Each position in turn, with the caption shown after its lookup.
  std::vector<std::pair<QString, QString>> ticks;
};

class CaptionLookupTest : public CueStoreTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(CaptionLookupTest, ShowsTheLastExactMatch) {
  const LookupCase& c = GetParam();
  setCues(c.frames, c.captions);
  for (const auto& [position, shown] : c.ticks) {
    cues.lookupCaption(position);
    EXPECT_EQ(state.captionDisplay.get(), shown) << "after position \"" << position.toStdString()
                                                 << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, CaptionLookupTest,
    ::testing::Values(
        LookupCase{"FramesMatchAsTextNeverAsNumbers",
                   {"05", "5.0", " 5", "5 ", "5"},
                   {"zero-five", "five-point-oh", "blank-five", "five-blank", "five"},
                   {{"5", "five"}, {"05", "zero-five"}, {"5", "five"}, {"6", "five"}}},
        LookupCase{"NoMatchLeavesKaraoke",
                   {"05", "5.0", " 5"},
                   {"a", "b", "c"},
                   {{"5", "Karaoke"}, {"", "Karaoke"}}},
        LookupCase{"LastOfTwoMatchesWins",
                   {"3", "4", "3"},
                   {"first", "other", "second"},
                   {{"3", "second"}}},
        LookupCase{"KaraokeUntilTheFirstMatchThenKept",
                   {"2", "4"},
                   {"two", "four"},
                   {{"0", "Karaoke"},
                    {"1", "Karaoke"},
                    {"2", "two"},
                    {"3", "two"},
                    {"4", "four"},
                    {"5", "four"},
                    {"2", "two"}}},
        LookupCase{"EmptyListsDoNothing", {}, {}, {{"0", "Karaoke"}}},
        LookupCase{"MatchingFrameWithoutCaptionLeavesTheDisplay",
                   {"1", "2", "1"},
                   {"one"},
                   {{"2", "Karaoke"}, {"1", "one"}, {"2", "one"}}},
        LookupCase{"EmptyCaptionIsShown", {"1", "2"}, {"one", ""}, {{"1", "one"}, {"2", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CueStoreTest, LookupOfAnUnchangedCaptionRaisesNoChange) {
  setCues({QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("b")});
  int changes = 0;
  state.captionDisplay.subscribe([&] { ++changes; });
  cues.lookupCaption(QStringLiteral("1"));
  cues.lookupCaption(QStringLiteral("1"));
  EXPECT_EQ(changes, 1);
}

// ---- Authored cues saved before another entry's cues replace them -----------

TEST_F(CueStoreTest, AuthoredMarkFollowsLoadsAndSaves) {
  EXPECT_FALSE(cues.authoredSinceLastLoadOrSave());
  cues.markAuthored();
  cues.loadCues(QStringLiteral("missing.krk"));  // even a failed load replaces the lists
  EXPECT_FALSE(cues.authoredSinceLastLoadOrSave());

  cues.markAuthored();
  cues.saveCues(QStringLiteral("a.krk"));
  EXPECT_FALSE(cues.authoredSinceLastLoadOrSave());

  cues.markAuthored();
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("blocked.krk2")));
  cues.saveCues(QStringLiteral("blocked.krk"));
  EXPECT_TRUE(cues.authoredSinceLastLoadOrSave()) << "a save that did not land keeps the mark";
}

TEST_F(CueStoreTest, SaveBeforeReplacingWritesOnlyAuthoredCues) {
  setCues({QStringLiteral("8")}, {QStringLiteral("eight")});
  const QStringList before = test::snapshotDir(dir.path());
  EXPECT_FALSE(cues.saveAuthoredBeforeReplacing(QStringLiteral("a.mp3.krk")));
  EXPECT_EQ(test::snapshotDir(dir.path()), before) << "nothing authored, nothing written";

  cues.markAuthored();
  EXPECT_TRUE(cues.saveAuthoredBeforeReplacing(QStringLiteral("a.mp3.krk")));
  EXPECT_EQ(readBytes(QStringLiteral("a.mp3.krk1")), hexBytes("38 0D 0A"));
  EXPECT_EQ(readBytes(QStringLiteral("a.mp3.krk2")), hexBytes("65 69 67 68 74 0D 0A"));
  EXPECT_FALSE(cues.saveAuthoredBeforeReplacing(QStringLiteral("other.krk")))
      << "once saved, the cues are no longer authored";
}

// The selection handler's use of it: the outgoing entry's base is formed in
// the about-to-change notification, while the old index is still selected,
// and the new entry's cues are loaded on the change itself.
class SelectionSaveTest : public CueStoreTest {
 protected:
  void SetUp() override {
    for (const char* name : {"a.mp3", "b.mp3"}) {
      state.trackNames.append(QString::fromLatin1(name));
      state.trackDirs.append(dir.slashed());
    }
    ASSERT_TRUE(writeBytes(QStringLiteral("b.mp3.krk1"), "20\r\n"));
    ASSERT_TRUE(writeBytes(QStringLiteral("b.mp3.krk2"), "bee\r\n"));
    state.selectedTrack.subscribeAboutToChange([this] {
      cues.saveAuthoredBeforeReplacing(CueStore::baseFor(state.selectedTrackText()));
    });
    state.selectedTrack.subscribe([this] {
      cues.loadCues(CueStore::baseFor(state.selectedTrackText()));
    });
  }
};

TEST_F(SelectionSaveTest, AuthoredCuesOfTheOutgoingEntryAreSaved) {
  ASSERT_TRUE(state.selectedTrack.set(0));
  state.cueFrames.append(QStringLiteral("10"));
  state.cueCaptions.append(QStringLiteral("ay"));
  cues.markAuthored();

  ASSERT_TRUE(state.selectedTrack.set(1));  // what AutoPlay's Next does
  EXPECT_EQ(readBytes(QStringLiteral("a.mp3.krk1")), hexBytes("31 30 0D 0A"));
  EXPECT_EQ(readBytes(QStringLiteral("a.mp3.krk2")), hexBytes("61 79 0D 0A"));
  EXPECT_EQ(state.cueFrames.items(), QStringList{QStringLiteral("20")});
  EXPECT_EQ(state.cueCaptions.items(), QStringList{QStringLiteral("bee")});
  EXPECT_EQ(state.cueBase, QStringLiteral("b.mp3.krk"));
}

TEST_F(SelectionSaveTest, NothingAuthoredNothingWritten) {
  // Cues loaded but not changed, then an entry selected from no selection:
  // no file appears, neither a.mp3.krk* nor the ".krk" of "nothing selected".
  ASSERT_TRUE(cues.loadCues(QStringLiteral("b.mp3.krk")));
  const QStringList before = test::snapshotDir(dir.path());
  ASSERT_TRUE(state.selectedTrack.set(0));
  ASSERT_TRUE(state.selectedTrack.set(1));
  EXPECT_EQ(test::snapshotDir(dir.path()), before);
}

TEST_F(SelectionSaveTest, AuthoredWithNothingSelectedSavesUnderTheBareBase) {
  cues.markAuthored();
  ASSERT_TRUE(state.selectedTrack.set(1));
  EXPECT_EQ(readBytes(QStringLiteral(".krk1")), QByteArray());
  EXPECT_EQ(readBytes(QStringLiteral(".krk2")), QByteArray());
}

}  // namespace
}  // namespace tunorama
