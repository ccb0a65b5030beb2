// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/lyricauthoring.h"

#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

namespace tunorama {
namespace {

using test::FakePrompt;
using test::FakePump;
using test::hexBytes;
using test::TempDir;
using test::writeBytes;

const QString kInitialText = QStringLiteral("Please Load a text file\r\nInto this textbox!\r\n");

class LyricTest : public ::testing::Test {
 protected:
  TempDir dir;
  MainWindowState state;
  FakePump pump;
  FakePrompt prompt;
  CueStore cues{state};
  LyricAuthoring authoring{state, pump, prompt};

  // Writes a lyric file into the temporary directory and loads it.
  bool load(const QByteArray& bytes) {
    EXPECT_TRUE(writeBytes(dir.file(QStringLiteral("song.txt")), bytes));
    return authoring.loadLyricText(dir.path(), QStringLiteral("song.txt"));
  }
  // A read that would never end becomes a failure instead of a hang. Tests
  // that put their own events into the pump keep their reads short.
  LyricTest() {
    pump.onRun = [this] {
      if (pump.runs > 100000) throw std::runtime_error("the read does not end");
    };
  }
};

// Failures name the case, not its bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---- Reading lines ----------------------------------------------------------

TEST_F(LyricTest, StartThenSkipWalkThroughTheInitialTextThenANewTextFromItsFirstLine) {
  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("Please Load a text file"));
  EXPECT_EQ(state.lyricPos, 25);
  EXPECT_EQ(state.startSkipCaption.get(), QStringLiteral("&Skip"));

  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("Into this textbox!"));
  EXPECT_EQ(state.lyricPos, 45);

  // A new text starts at its first line, whatever was read of the old one.
  ASSERT_TRUE(load("0123456789012345678901234567890123456789\r\nabcdefgh\r\nlast\r\n"));
  EXPECT_EQ(state.lyricPos, 0);
  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("0123456789012345678901234567890123456789"));
  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("abcdefgh"));

  // The same again after a second load, with a shorter text.
  ASSERT_TRUE(load("one\r\ntwo\r\n"));
  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("one"));
  EXPECT_EQ(state.lyricPos, 5);
}

struct PastEndCase {
  const char* name;
  std::optional<QByteArray> file;  // loaded first; nothing: the initial text
  int readsBefore;                 // reads that deliver every line
  int lyricPosAfter;
};

class ReadPastEndTest : public LyricTest, public ::testing::WithParamInterface<PastEndCase> {};

// Every line read: the read ends at the end of the text with nothing collected.
TEST_P(ReadPastEndTest, EndsWithAnEmptyCaption) {
  const PastEndCase& c = GetParam();
  if (c.file) {
    ASSERT_TRUE(load(*c.file));
  }
  for (int i = 0; i < c.readsBefore; ++i) authoring.readLyricLine();

  EXPECT_NO_THROW(authoring.skipLyricLine());
  EXPECT_EQ(state.pendingCaption.get(), QString());
  EXPECT_EQ(state.lyricPos, c.lyricPosAfter) << "the cursor never moves back";
  EXPECT_NO_THROW(authoring.addCue());
  EXPECT_EQ(state.cueCaptions.items(), QStringList{QString()});
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, ReadPastEndTest,
    ::testing::Values(PastEndCase{"EveryLineRead", std::nullopt, 2, 45},
                      PastEndCase{"EveryLineOfALoadedTextRead", QByteArray("short\r\n"), 1, 7},
                      PastEndCase{"EmptyTextLoaded", QByteArray(), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LyricTest, ReadStartedDuringARead_IsIgnored) {
  struct Press {
    const char* name;
    void (LyricAuthoring::*command)();
  };
  for (const Press& press : {Press{"Skip", &LyricAuthoring::skipLyricLine},
                             Press{"Add", &LyricAuthoring::addCue},
                             Press{"read", &LyricAuthoring::readLyricLine}}) {
    SCOPED_TRACE(press.name);
    MainWindowState s;
    FakePump p;
    FakePrompt pr;
    LyricAuthoring a{s, p, pr};
    p.onRun = [&] {
      if (p.runs == 3) (a.*press.command)();  // pressed again in the middle of the read
    };
    a.skipLyricLine();
    EXPECT_EQ(s.lyricPos, 25) << "one line read, not two";
    EXPECT_EQ(s.pendingCaption.get(), QStringLiteral("Please Load a text file"));
    EXPECT_EQ(s.cueFrames.size(), 0) << "an ignored Add stamps nothing";
    EXPECT_EQ(s.cueCaptions.size(), 0);
    EXPECT_FALSE(a.readInProgress());

    p.onRun = nullptr;
    a.skipLyricLine();  // and the next press reads again
    EXPECT_EQ(s.pendingCaption.get(), QStringLiteral("Into this textbox!"));
  }
}

TEST_F(LyricTest, ATextLoadedDuringAReadIsReadFromItsFirstLine) {
  ASSERT_TRUE(writeBytes(dir.file(QStringLiteral("new.txt")), "fresh\r\nnext\r\n"));
  pump.onRun = [this] {
    if (pump.runs == 5) authoring.loadLyricText(dir.path(), QStringLiteral("new.txt"));
  };
  authoring.skipLyricLine();  // four characters of "Please" collected when the load comes
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("fresh"));
  EXPECT_EQ(state.lyricPos, 7);
  authoring.skipLyricLine();
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("next"));
}

TEST_F(LyricTest, TimerTicksRunDuringARead) {
  // A tick as the playback timer makes it: a new second into frameText, then
  // the caption lookup. The box never shows a half-read line.
  state.cueFrames.assign({QStringLiteral("3")});
  state.cueCaptions.assign({QStringLiteral("three!")});
  int second = 0;
  QStringList pendingDuringRead;
  pump.onRun = [&] {
    state.frameText = QString::number(++second);
    cues.lookupCaption(state.frameText);
    pendingDuringRead << state.pendingCaption.get();
  };

  authoring.skipLyricLine();  // 23 characters and the CR: 24 ticks
  EXPECT_EQ(state.frameText.get(), QStringLiteral("24"));
  EXPECT_EQ(state.captionDisplay.get(), QStringLiteral("three!"));
  EXPECT_EQ(pendingDuringRead, QStringList(24, QStringLiteral("Testing 123")));

  authoring.addCue();  // stamps the second the ticks had reached
  EXPECT_EQ(state.cueFrames.items(), (QStringList{QStringLiteral("3"), QStringLiteral("24")}));
  EXPECT_EQ(state.cueCaptions.at(1), QStringLiteral("Please Load a text file"));
  EXPECT_EQ(state.frameText.get(), QStringLiteral("43"));
}

// ---- Loading a lyric text ---------------------------------------------------

struct LyricFileCase {
  const char* name;
  const char* hex;
  QString lyricText;
  QStringList reads;  // captions of successive reads from position 0
};

class LyricFileTest : public LyricTest, public ::testing::WithParamInterface<LyricFileCase> {};

TEST_P(LyricFileTest, LoadsLinesWithCrLfAndReadsThemBack) {
  const LyricFileCase& c = GetParam();
  state.pendingCaption = QStringLiteral("keep");
  state.lyricPos = 25;
  state.cueFrames.append(QStringLiteral("1"));
  state.cueCaptions.append(QStringLiteral("cue"));
  const quint64 cueRevision = state.cueFrames.revision() + state.cueCaptions.revision();

  ASSERT_TRUE(load(hexBytes(c.hex)));
  EXPECT_EQ(state.lyricText, c.lyricText);
  EXPECT_TRUE(state.lyricLoaded.get());
  EXPECT_EQ(state.lyricPos, 0);
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("keep"));
  EXPECT_EQ(state.cueFrames.revision() + state.cueCaptions.revision(), cueRevision)
      << "the cue lists are not touched";

  for (const QString& expected : c.reads) {
    EXPECT_NO_THROW(authoring.readLyricLine());
    EXPECT_EQ(state.pendingCaption.get(), expected);
  }
  EXPECT_EQ(state.lyricPos, c.lyricText.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LyricFileTest,
    ::testing::Values(
        // The last line has no line end and is not loaded.
        LyricFileCase{"MixedEndingsUnendedLast", "6F 6E 65 0D 0A 74 77 6F 0A 74 68 72 65 65",
                      QStringLiteral("one\r\ntwo\r\n"), {"one", "two", ""}},
        LyricFileCase{"EmptyLineGivesEmptyCaption", "61 0A 0A 62 0A", QStringLiteral("a\r\n\r\nb\r\n"),
                      {"a", "", "b"}},
        LyricFileCase{"EmptyFile", "", QString(), {""}},
        LyricFileCase{"Windows1252AndUtf8", "E9 0D 0A C3 A9 0D 0A",
                      QStringLiteral("\u00e9\r\n\u00e9\r\n"), {"\u00e9", "\u00e9"}},
        // A CR is dropped before the bytes around it are decoded.
        LyricFileCase{"CrInsideAUtf8Sequence", "DF 0D B7 0A", QStringLiteral("\u07f7\r\n"), {"\u07f7"}},
        // Notepad's "Unicode": UTF-16 after a byte-order mark, not Windows-1252
        // bytes with NULs between them. An odd last byte is no character.
        LyricFileCase{"Utf16LittleEndian", "FF FE E9 00 0D 00 0A 00 6A 26 0A 00 62",
                      QStringLiteral("\u00e9\r\n\u266a\r\n"), {"\u00e9", "\u266a"}},
        LyricFileCase{"Utf16BigEndianWithSurrogatePair", "FE FF 00 61 00 0A D8 3C DF B5 00 0A 00 62",
                      QStringLiteral("a\r\n\U0001F3B5\r\n"), {"a", "\U0001F3B5"}},
        // After a UTF-8 mark the text is UTF-8, whatever follows; half a
        // UTF-16 mark is a Windows-1252 letter.
        LyricFileCase{"Utf8MarkThenFEFF", "EF BB BF FE FF 0A", QStringLiteral("\u00fe\u00ff\r\n"),
                      {"\u00fe\u00ff"}},
        LyricFileCase{"LoneFFIsWindows1252", "FF 0A FE 0A", QStringLiteral("\u00ff\r\n\u00fe\r\n"),
                      {"\u00ff", "\u00fe"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LyricTest, DirectoryEndingInTheSeparatorStillNamesTheFile) {
  ASSERT_TRUE(writeBytes(dir.file(QStringLiteral("root.txt")), "x\r\n"));
  EXPECT_TRUE(authoring.loadLyricText(dir.slashed(), QStringLiteral("root.txt")));
  EXPECT_EQ(state.lyricText, QStringLiteral("x\r\n"));
}

TEST_F(LyricTest, FailedLoadChangesNothing) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.txt")));
  for (const char* name : {"", "missing.txt", "sub.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(authoring.loadLyricText(dir.path(), QString::fromLatin1(name)));
    EXPECT_EQ(state.lyricText, kInitialText);
    EXPECT_FALSE(state.lyricLoaded.get());
  }
  // After a successful load, a failing one keeps that text and the flag.
  ASSERT_TRUE(load("mine\n"));
  EXPECT_FALSE(authoring.loadLyricText(dir.path(), QStringLiteral("missing.txt")));
  EXPECT_EQ(state.lyricText, QStringLiteral("mine\r\n"));
  EXPECT_TRUE(state.lyricLoaded.get());
}

// A file beyond the bound loads its first kMaxLyricBytes, the line the bound
// cuts included but never half a character, and the player message line says
// so; a file of exactly the bound loads as any other.
TEST_F(LyricTest, AFileBeyondTheBoundLoadsItsFirstPartAndSaysSo) {
  constexpr qsizetype kLines = kMaxLyricBytes / 8;  // lines of "abcdefg\n"
  QByteArray utf16Line;
  for (const char c : QByteArray("abcdefg\n")) utf16Line += QByteArray(1, c) + '\0';
  const QString cutMessage = QStringLiteral("song.txt is larger than 16 MiB: only its first 16 MiB were loaded");
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
    QString message;
  };
  const Case cases[] = {
      {"ExactlyTheBoundUnendedLastLine", QByteArray("abcdefg\n").repeated(kLines - 1) + "abcdefgh",
       QStringLiteral("abcdefg\r\n").repeated(kLines - 1), QString()},
      {"OneByteMore", QByteArray("abcdefg\n").repeated(kLines) + "z", QStringLiteral("abcdefg\r\n").repeated(kLines),
       cutMessage},
      // "\xc3\xa9" (e acute) across the bound: the cut line ends before it.
      {"Utf8SequenceAcrossTheBound", QByteArray("abcdefg\n").repeated(kLines - 1) + "abcdefg\xc3\xa9\nmore\n",
       QStringLiteral("abcdefg\r\n").repeated(kLines), cutMessage},
      // A surrogate pair across the bound: the cut line ends before it.
      {"Utf16PairAcrossTheBound",
       "\xff\xfe" + utf16Line.repeated(kLines / 2 - 1) + QByteArray("a\0b\0c\0d\0e\0f\0\x3c\xd8\xb5\xdf\n\0", 18),
       QStringLiteral("abcdefg\r\n").repeated(kLines / 2 - 1) + QStringLiteral("abcdef\r\n"), cutMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.playerMessage = QString();
    ASSERT_TRUE(load(c.bytes));
    EXPECT_TRUE(state.lyricText == c.text) << "loaded " << state.lyricText.size() << " units, expected "
                                           << c.text.size() << "; ends "
                                           << state.lyricText.right(12).toStdString();
    EXPECT_EQ(state.playerMessage.get(), c.message);
    EXPECT_TRUE(state.lyricLoaded.get());
  }
}

// ---- Adding and removing cues -----------------------------------------------

TEST_F(LyricTest, AddStampsThePendingCaptionAtTheEnd) {
  state.frameText = QStringLiteral("17");
  authoring.addCue();  // before any Start: the initial caption
  EXPECT_EQ(state.cueFrames.items(), QStringList{QStringLiteral("17")});
  EXPECT_EQ(state.cueCaptions.items(), QStringList{QStringLiteral("Testing 123")});
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("Please Load a text file"));
  EXPECT_EQ(state.lyricPos, 25);
  EXPECT_EQ(state.startSkipCaption.get(), QStringLiteral("&Start")) << "only Start/Skip renames";
  EXPECT_TRUE(cues.hasUnsavedChanges());

  // An earlier frame, twice, with an edited caption: appended as it is.
  state.frameText = QStringLiteral("05");
  state.pendingCaption = QStringLiteral("edited");
  authoring.addCue();
  authoring.addCue();
  EXPECT_EQ(state.cueFrames.items(),
            (QStringList{QStringLiteral("17"), QStringLiteral("05"), QStringLiteral("05")}));
  EXPECT_EQ(state.cueCaptions.items(),
            (QStringList{QStringLiteral("Testing 123"), QStringLiteral("edited"),
                         QStringLiteral("Into this textbox!")}));
}

// An Undo that comes in through the events of a read is ignored: the read
// would go on moving the cursor it put back. Afterwards both steps undo.
TEST_F(LyricTest, UndoDuringAReadIsIgnored) {
  state.frameText = QStringLiteral("4");
  authoring.addCue();
  pump.onRun = [&] { authoring.undo(); };
  authoring.skipLyricLine();
  EXPECT_EQ(state.cueFrames.items(), QStringList{QStringLiteral("4")});
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("Into this textbox!"));
  pump.onRun = nullptr;
  authoring.undo();
  authoring.undo();
  EXPECT_TRUE(state.cueFrames.items().isEmpty());
  EXPECT_EQ(state.pendingCaption.get(), QStringLiteral("Testing 123"));
  EXPECT_EQ(state.lyricPos, 0);
}

TEST_F(LyricTest, AddSkipsTheAppendOfAFullList) {
  state.cueFrames.assign(QStringList(kMaxEntries, QStringLiteral("1")));
  authoring.addCue();
  EXPECT_EQ(state.cueFrames.size(), kMaxEntries);
  EXPECT_EQ(state.cueCaptions.items(), QStringList{QStringLiteral("Testing 123")});
  EXPECT_EQ(state.lyricPos, 25) << "the read still runs";
}

struct RemoveCase {
  const char* name;
  QStringList frames, captions;
  int selected;
  QStringList framesAfter, captionsAfter;
};

class RemoveCueTest : public LyricTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveCueTest, RemovesFromEachListOnItsOwn) {
  const RemoveCase& c = GetParam();
  state.cueFrames.assign(c.frames);
  state.cueCaptions.assign(c.captions);
  ASSERT_TRUE(cues.saveCues(dir.file(QStringLiteral("r.krk"))).ok);  // now unchanged
  ASSERT_TRUE(state.selectedCue.set(c.selected));

  authoring.removeCue();
  EXPECT_EQ(state.cueFrames.items(), c.framesAfter);
  EXPECT_EQ(state.cueCaptions.items(), c.captionsAfter);
  EXPECT_EQ(state.selectedCue.get(), -1);
  const bool changed = c.frames != c.framesAfter || c.captions != c.captionsAfter;
  EXPECT_EQ(cues.hasUnsavedChanges(), changed) << "Remove on empty lists changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveCueTest,
    ::testing::Values(
        RemoveCase{"NoSelectionRemovesTheFirst", {"1", "2", "3"}, {"a", "b", "c"}, -1, {"2", "3"},
                   {"b", "c"}},
        RemoveCase{"RemovesTheSelected", {"1", "2", "3"}, {"a", "b", "c"}, 1, {"1", "3"},
                   {"a", "c"}},
        RemoveCase{"EmptyListsDoNothing", {}, {}, -1, {}, {}},
        RemoveCase{"IndexOnlyTheFramesHave", {"1", "2", "3"}, {"a"}, 2, {"1", "2"}, {"a"}},
        RemoveCase{"IndexOnlyTheCaptionsHave", {}, {"a", "b"}, -1, {}, {"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RemoveAllCase {
  const char* name;
  QStringList frames, captions;
  bool answer;
  bool asked;
  bool emptied;
};

class RemoveAllTest : public LyricTest, public ::testing::WithParamInterface<RemoveAllCase> {};

// Remove All throws away every stamped cue at once: it asks first, with No as
// the default, and only when there is something to lose.
TEST_P(RemoveAllTest, AsksBeforeEmptyingTheLists) {
  const RemoveAllCase& c = GetParam();
  state.cueFrames.assign(c.frames);
  state.cueCaptions.assign(c.captions);
  prompt.answer = c.answer;

  authoring.clearCues();
  EXPECT_EQ(prompt.asked, c.asked ? 1 : 0);
  if (c.asked) {
    EXPECT_EQ(prompt.lastTitle, QStringLiteral("Tunorama"));
    EXPECT_EQ(prompt.lastText, kClearCuesQuestion);
    EXPECT_EQ(prompt.lastDefault, Prompt::Default::No);
  }
  EXPECT_EQ(state.cueFrames.items(), c.emptied ? QStringList() : c.frames);
  EXPECT_EQ(state.cueCaptions.items(), c.emptied ? QStringList() : c.captions);
  authoring.removeCue();  // after Remove All, Remove does nothing
  if (c.emptied) {
    EXPECT_EQ(state.cueFrames.size() + state.cueCaptions.size(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveAllTest,
    ::testing::Values(RemoveAllCase{"YesEmptiesBoth", {"1", "2"}, {"a"}, true, true, true},
                      RemoveAllCase{"NoKeepsEverything", {"1", "2"}, {"a"}, false, true, false},
                      RemoveAllCase{"OnlyCaptionsLeftStillAsks", {}, {"a"}, true, true, true},
                      RemoveAllCase{"EmptyListsAskNothing", {}, {}, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunorama
