// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/lrcfile.h"

#include "core/mainwindowstate.h"
#include "karaoke/lyricauthoring.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace tunorama {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Google Test looks up PrintTo when it prints a test parameter, so any case type with a name
// member prints only that name in failure messages, not its byte arrays.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---- Reading ----------------------------------------------------------------

struct ReadCase {
  // Also becomes the test name suffix through the generator lambda of the instantiation, and
  // Google Test accepts only letters, digits and underscores there.
  const char* name;
  // Written to disk exactly as given, embedded NUL bytes and all.
  QByteArray bytes;
  // The expected cues after reading: whole seconds as decimal text and the caption at the same
  // index, in ascending time order.
  QStringList frames, captions;
  // True only for a file whose header carries this program's mark before any timed line.
  bool madeByTunorama = false;
};

class LrcReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LrcReadTest, GivesTheCuesOfTheFile) {
  const ReadCase& c = GetParam();
  TempDir dir;
  ASSERT_TRUE(writeBytes(dir.file("song.lrc"), c.bytes));
  // Gives no value only when the file cannot be read; an unparseable but readable file still gives
  // cues, possibly none.
  const std::optional<LrcCues> cues = readLrcFile(dir.file("song.lrc"));
  ASSERT_TRUE(cues);
  EXPECT_EQ(cues->frames, c.frames);
  EXPECT_EQ(cues->captions, c.captions);
  EXPECT_EQ(cues->madeByTunorama, c.madeByTunorama);
}

// Worked frames: [01:02.999] is 62.999 s, nearest whole second 63; [1:05.9] is 65.9 s, so 66. A
// positive offset is subtracted: 10.00 s - 1.5 s = 8.5 s, which halves to the even 8; -500 adds
// 0.5 s, so 10.60 becomes 11.10, frame 11. An offset that pushes a time below zero gives 0, as
// 1.00 s - 2 s does. Minutes are not capped at 59: 75 minutes gives 4500.
INSTANTIATE_TEST_SUITE_P(
    Format, LrcReadTest,
    ::testing::Values(
        ReadCase{"TwoFractionDigits", "[00:12.34]Hello\n", {"12"}, {"Hello"}},
        ReadCase{"ThreeFractionDigitsNoLineEnd", "[01:02.999]x", {"63"}, {"x"}},
        ReadCase{"NoFraction", "[00:05]a\n", {"5"}, {"a"}},
        ReadCase{"OneMinuteDigitOneFractionDigit", "[1:05.9]a\n", {"66"}, {"a"}},
        ReadCase{"ColonBeforeFraction", "[00:07:40]a\n", {"7"}, {"a"}},
        // .9 is 900 ms, .09 is 90 ms, .009 is 9 ms: ordered by the scaled time.
        ReadCase{"FractionScaledByItsDigits",
                 "[00:01.9]a\n[00:01.09]b\n[00:01.009]c\n",
                 {"1", "1", "2"},
                 {"c", "b", "a"}},
        ReadCase{"MinutesPast59", "[75:00.00]late\n", {"4500"}, {"late"}},
        ReadCase{"SeveralTagsOnALineAndEqualTimesInFileOrder",
                 "[00:10.00][00:05.00]chorus\n[00:07.00]verse\n[00:05.00]echo\n",
                 {"5", "5", "7", "10"},
                 {"chorus", "echo", "verse", "chorus"}},
        ReadCase{"PositiveOffsetShowsEarlier", "[offset:+1500]\n[00:10.00]a\n", {"8"}, {"a"}},
        ReadCase{"NegativeOffsetShowsLater", "[offset:-500]\n[00:10.60]a\n", {"11"}, {"a"}},
        ReadCase{"OffsetAfterTheLinesStillCounts", "[00:10.00]a\n[offset:1000]\n", {"9"}, {"a"}},
        ReadCase{"OffsetBeforeTheStartGivesSecondZero",
                 "[offset:2000]\n[00:05.00]b\n[00:01.00]a\n",
                 {"0", "3"},
                 {"a", "b"}},
        ReadCase{"IdTagsGiveNoCue",
                 "[ti:T]\n[ar:A]\n[al:B]\n[by:C]\n[re:X]\n[ve:1.0]\n[length:03:00]\n[#:note]\n"
                 "[xyz:?]\n[AR:upper]\n[00:01.00]a\n",
                 {"1"},
                 {"a"}},
        ReadCase{"LinesWithoutATimeTagGiveNoCue",
                 "plain text\n\n[bad]c\n[00:02]b\n x [00:03]y\n",
                 {"2"},
                 {"b"}},
        ReadCase{"MalformedTimeTagsGiveNoCue",
                 "[00:60.00]a\n[00:01.0000]b\n[:01]c\n[00:1x]d\n[0000000:01]e\n[00:01.]f\n[00:01\n",
                 {},
                 {}},
        ReadCase{"BlanksBeforeTheTagsAndTextAfterThemKept",
                 "  \t[00:04]  spaced  \n",
                 {"4"},
                 {"  spaced  "}},
        ReadCase{"TagsAfterTheTimeTagsAreCaption",
                 "[00:04][Chorus] la\n[00:05][ti:x]\n",
                 {"4", "5"},
                 {"[Chorus] la", "[ti:x]"}},
        // The writer's invisible guard before a caption that starts with '['
        // goes; a word joiner before anything else is the caption's own.
        ReadCase{"GuardBeforeABracketDropped",
                 "[00:04]\xE2\x81\xA0[0:09]a\n[00:05]\xE2\x81\xA0\xE2\x81\xA0" "b\n[00:06]\xE2\x81\xA0" "c\n",
                 {"4", "5", "6"},
                 {"[0:09]a", QStringLiteral(u"\u2060b"), QStringLiteral(u"\u2060c")}},
        ReadCase{"WordTagsRemoved",
                 "[00:04.00]<00:04.00>Word <00:04.50>by <00:05.00>word<00:05.50>\n"
                 "[00:06]a <b> c <00:99> <7:00.1234>\n",
                 {"4", "6"},
                 {"Word by word", "a <b> c <00:99> <7:00.1234>"}},
        ReadCase{"TimedEmptyLineIsAnEmptyCaption", "[00:09.00]\n[00:10]\r\n", {"9", "10"}, {"", ""}},
        ReadCase{"ByteOrderMarkDropped", "\xEF\xBB\xBF[00:01.00]a\n", {"1"}, {"a"}},
        ReadCase{"CrLfAndCrLfLineEnds",
                 "[00:01]a\r[00:02]b\r\n[00:03]c\n\n\r\r[00:04]d",
                 {"1", "2", "3", "4"},
                 {"a", "b", "c", "d"}},
        ReadCase{"Utf8AndWindows1252",
                 "[00:01]caf\xC3\xA9\n[00:02]caf\xE9 \x93q\x94\n",
                 {"1", "2"},
                 {QStringLiteral(u"café"), QStringLiteral(u"café “q”")}},
        ReadCase{"OurHeader", "[ti:song]\r\n[re:Tunorama]\r\n[00:01.00]a\r\n", {"1"}, {"a"}, true},
        ReadCase{"OurMarkAfterTheFirstTimedLineIsNoHeader", "[00:01.00]a\n[re:Tunorama]\n", {"1"}, {"a"}},
        ReadCase{"AnotherProgramsMark", "[re:LyricsEditor]\n[00:01.00]a\n", {"1"}, {"a"}},
        ReadCase{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line's time is kept to the hundredth, and its frame is the whole second
// the tick shows at that time (nearest, halves to even), so the caption
// appears when the line is sung, not up to a second early.
TEST(LrcRead, KeepsHundredthsAndFramesTheTickWouldShow) {
  // Each case is one cue; frame is the expected whole second, time the expected hundredths of a
  // second.
  struct Case {
    const char* line;
    const char* frame;
    const char* time;  // empty: on a whole second, no precise time
  } const cases[] = {
      {"[00:07.99]a", "8", "799"},    {"[00:07.49]a", "7", "749"},   {"[00:02.50]a", "2", "250"},
      {"[00:03.50]a", "4", "350"},    {"[00:01.234]a", "1", "123"},  {"[00:01.235]a", "1", "124"},
      {"[00:07.995]a", "8", ""},      {"[00:12.00]a", "12", ""},     {"[01:02.5]a", "62", "6250"},
      {"[offset:-5]\n[00:01.00]a", "1", "101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // parseLrc takes the text itself, so these cases need no file on disk.
    const LrcCues cues = parseLrc(c.line);
    ASSERT_EQ(cues.frames.size(), 1);
    EXPECT_EQ(cues.frames[0], c.frame);
    // times runs parallel to frames, so a whole-second cue gives a list holding one empty string,
    // not an empty list.
    EXPECT_EQ(cues.times, QStringList{c.time});
  }
}

TEST(LrcRead, AMissingOrUnreadableFileGivesNothing) {
  TempDir dir;
  EXPECT_FALSE(readLrcFile(dir.file("none.lrc")));
  // A directory that carries the .lrc name exists but cannot be read as a file, and gives no value
  // just as a missing path does.
  ASSERT_TRUE(QDir(dir.path()).mkdir("dir.lrc"));
  EXPECT_FALSE(readLrcFile(dir.file("dir.lrc")));
}

// Files no lyric tool makes: whatever cues can be read, within the entry cap
// and the caption length, and every frame still a whole second.
TEST(LrcRead, HugeAndBrokenFilesGiveBoundedCues) {
  TempDir dir;
  struct Case {
    const char* what;
    QByteArray bytes;
    qsizetype cues;
    qsizetype captionLength;  // of the first cue
  };
  // The array holds embedded NULs; sizeof minus one keeps them and drops only the terminator. The
  // malformed first tag gives nothing; [00:03] gives the one cue, whose caption is the two
  // characters NUL and z.
  static const char kJunk[] = "\0\xFF[00:0\x01]\n\x80\r[00:03]\0z\n";
  QByteArray manyTags;
  // Every tag on this single line would be a cue of its own, so the count stops at kMaxEntries.
  for (int i = 0; i < 100000; ++i) manyTags += "[00:01.00]";
  manyTags += "x\n";
  QByteArray manyLines;
  // i % 10 cycles the seconds 0 to 9, so every line is a valid cue and only the cap limits the
  // count.
  for (int i = 0; i < 40000; ++i) manyLines += "[00:0" + QByteArray::number(i % 10) + "]l\n";
  // The million-character caption is cut to kMaxLyricLine, and the line after it is still read,
  // which makes two cues.
  const Case cases[] = {
      {"100000 tags on a line", manyTags, kMaxEntries, 1},
      {"40000 timed lines", manyLines, kMaxEntries, 1},
      {"a line of a million characters", "[00:01]" + QByteArray(1000000, 'x') + "\n[00:02]next\n", 2,
       kMaxLyricLine},
      {"a million unclosed tags", QByteArray(1000000, '['), 0, 0},
      {"binary junk", QByteArray(kJunk, sizeof kJunk - 1), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeBytes(dir.file("x.lrc"), c.bytes));
    const auto cues = readLrcFile(dir.file("x.lrc"));
    ASSERT_TRUE(cues);
    EXPECT_EQ(cues->frames.size(), c.cues);
    EXPECT_EQ(cues->captions.size(), c.cues);
    // first() on an empty list is undefined, so length is checked only where a cue is expected.
    if (c.cues > 0) {
      EXPECT_EQ(cues->captions.first().size(), c.captionLength);
    }
  }

  // 100 MB: only the start is read.
  const QString big = dir.file("big.lrc");
  QFile f(big);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.write("[00:01]start\n") > 0);
  ASSERT_EQ(::ftruncate(f.handle(), 100 * 1024 * 1024), 0);  // the rest: NUL bytes, no line end
  f.close();
  // The NUL run that follows has no line end, yet the result is the single cue "start", ended by
  // its own newline.
  const auto cues = readLrcFile(big);
  ASSERT_TRUE(cues);
  EXPECT_EQ(cues->frames, QStringList{"1"});
  EXPECT_EQ(cues->captions, QStringList{"start"});
}

TEST(LrcPath, BesideTheMediaFileWithItsLastExtensionReplaced) {
  // Only a dot in the file name counts as an extension: /m.d/song gains .lrc. A name that starts
  // with a dot, such as .mp3, has no extension, so .lrc is appended.
  const std::pair<const char*, const char*> cases[] = {
      {"/m/song.mp3", "/m/song.lrc"}, {"/m/a.b.mp3", "/m/a.b.lrc"}, {"/m/song", "/m/song.lrc"},
      {"/m/.mp3", "/m/.mp3.lrc"},     {"//x.wav", "//x.lrc"},       {"/m.d/song", "/m.d/song.lrc"},
  };
  for (const auto& [media, lrc] : cases) EXPECT_EQ(lrcPathFor(media), lrc) << media;
}

// ---- Writing ----------------------------------------------------------------

struct WriteCase {
  const char* name;
  QStringList frames, captions;
  // Compared byte for byte: every line ends in CR LF.
  QByteArray cueLines;  // what follows the two header lines
};

class LrcWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LrcWriteTest, WritesTheHeaderAndOneLineACueInTimeOrder) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const QString path = dir.file("song.lrc");
  // No precise times are passed, so each cue is written on its whole second with .00.
  ASSERT_EQ(writeLrcFile(path, "song", c.frames, c.captions, {}, std::nullopt), LrcWrite::Written);
  EXPECT_EQ(readBytes(path), "[ti:song]\r\n[re:Tunorama]\r\n" + c.cueLines);
}

// Worked minutes: 3725 s is 62 × 60 + 5, written [62:05.00], and 32767 s is 546 × 60 + 7. Only
// plain digits count as a frame: "05" is kept as second 5, while a sign, a blank, a fraction or an
// empty string drops the cue. Captions without a frame are dropped, and frames without a caption
// get an empty one. Each CR and each LF inside a caption becomes one blank, so CR LF turns into
// two.
INSTANTIATE_TEST_SUITE_P(
    Format, LrcWriteTest,
    ::testing::Values(
        WriteCase{"InTimeOrder", {"12", "3"}, {"Hello", "World"}, "[00:03.00]World\r\n[00:12.00]Hello\r\n"},
        WriteCase{"EqualTimesInListOrder", {"4", "4"}, {"one", "two"}, "[00:04.00]one\r\n[00:04.00]two\r\n"},
        WriteCase{"PastAnHourAsMinutes", {"3725", "32767"}, {"a", "b"}, "[62:05.00]a\r\n[546:07.00]b\r\n"},
        WriteCase{"NothingEscaped",
                  {"1"},
                  {QStringLiteral(u"Chorus [x] <b> a]b\\ ümlaut [00:02]")},
                  "[00:01.00]Chorus [x] <b> a]b\\ \xC3\xBCmlaut [00:02]\r\n"},
        // A caption that starts with '[' gets an invisible word joiner in
        // front, so that no reader takes its start for a tag; so does one that
        // starts with a word joiner itself.
        WriteCase{"LeadingBracketGuarded",
                  {"1", "2", "3"},
                  {"[0:09]Bracket", "[Chorus]", QStringLiteral(u"\u2060x")},
                  "[00:01.00]\xE2\x81\xA0[0:09]Bracket\r\n[00:02.00]\xE2\x81\xA0[Chorus]\r\n"
                  "[00:03.00]\xE2\x81\xA0\xE2\x81\xA0x\r\n"},
        WriteCase{"EmptyAndMissingCaptions", {"1", "2"}, {""}, "[00:01.00]\r\n[00:02.00]\r\n"},
        WriteCase{"CaptionsPastTheLastFrameLeftOut", {"1"}, {"a", "b"}, "[00:01.00]a\r\n"},
        WriteCase{"FramesThatAreNoWholeSecondsLeftOut",
                  {"abc", "", "-3", " 5", "5.0", "05"},
                  {"a", "b", "c", "d", "e", "f"},
                  "[00:05.00]f\r\n"},
        WriteCase{"LineBreakInACaptionBecomesABlank", {"1"}, {"a\r\nb\nc"}, "[00:01.00]a  b c\r\n"},
        WriteCase{"NoCues", {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program writes reads back as the cues it wrote.
TEST(LrcWrite, ReadsBackAsTheSameCues) {
  TempDir dir;
  // Covers second 0, two equal frames whose list order must survive, and a time past an hour.
  const QStringList frames = {"0", "5", "5", "61", "3725"};
  const QStringList captions = {"", "one", QStringLiteral(u"zwei – drei"), "[x] <y>", "late"};
  ASSERT_EQ(writeLrcFile(dir.file("a.lrc"), "a", frames, captions, {}, std::nullopt), LrcWrite::Written);
  const auto back = readLrcFile(dir.file("a.lrc"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->frames, frames);
  EXPECT_EQ(back->captions, captions);
  // The header the writer puts in front is what sets this flag on reading.
  EXPECT_TRUE(back->madeByTunorama);
}

// Precise times are written to the hundredth, sorted among whole-second
// cues by the time itself, and read back as they were.
TEST(LrcWrite, PreciseTimesToTheHundredth) {
  TempDir dir;
  const QString path = dir.file("song.lrc");
  const QStringList frames = {"8", "7", "62", "7"};
  const QStringList captions = {"late", "whole", "minute", "early"};
  // Hundredths of a second, parallel to frames; an empty entry leaves that cue on its whole
  // second.
  const QStringList times = {"799", "", "6234", "701"};
  ASSERT_EQ(writeLrcFile(path, "song", frames, captions, times, std::nullopt), LrcWrite::Written);
  // Sorted by the precise time: 7.00, 7.01, 7.99, then 62.34 s, which is written as 01:02.34.
  EXPECT_EQ(readBytes(path),
            "[ti:song]\r\n[re:Tunorama]\r\n[00:07.00]whole\r\n[00:07.01]early\r\n[00:07.99]late\r\n"
            "[01:02.34]minute\r\n");
  const auto back = readLrcFile(path);
  ASSERT_TRUE(back);
  // On reading, 7.99 s rounds to frame 8 and 62.34 s to frame 62.
  EXPECT_EQ(back->frames, (QStringList{"7", "7", "8", "62"}));
  EXPECT_EQ(back->captions, (QStringList{"whole", "early", "late", "minute"}));
  EXPECT_EQ(back->times, (QStringList{"", "701", "799", "6234"}));
}

// The cues of an SRT text as FFmpeg writes it: (start, text) of each block.
QList<QPair<QString, QString>> srtCues(const QString& srt) {
  QList<QPair<QString, QString>> cues;
  for (const QString& block : srt.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
    const QStringList lines = block.split(u'\n');
    if (lines.size() < 3) continue;
    // The first blank-separated field of the timing line is the start time, for example
    // 00:00:10,000.
    cues.append({lines[1].section(u' ', 0, 0), lines.mid(2).join(u'\n')});
  }
  return cues;
}

// A caption that starts like a time tag ("[0:09]Spoken intro", typed as the
// pending line and stamped at 10 s) reads back as the one cue it was, with
// its text, in this reader and in FFmpeg's (which mpv uses too). FFmpeg shows
// the caption behind the writer's invisible word joiner; a caption without a
// leading '[' comes back from it unchanged.
TEST(LrcWrite, ACaptionStartingLikeATagStaysOneCueInEveryReader) {
  // Empty when ffmpeg is not on the search path; the program's own reader is still checked in that
  // case.
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  // U+2060 WORD JOINER, the invisible character the writer puts in front of a caption that starts
  // with '['.
  const QString guard(QChar(0x2060));
  struct Case {
    QString caption;
    QString shownByFfmpeg;
  };
  const Case cases[] = {
      {"[0:09]Bracket spoken intro", guard + "[0:09]Bracket spoken intro"},
      {"[00:02.50][00:03]two tags", guard + "[00:02.50][00:03]two tags"},
      {"[Chorus] la la", guard + "[Chorus] la la"},
      {guard + "[0:01]joined", guard + guard + "[0:01]joined"},
      {"plain words [0:09]", "plain words [0:09]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    TempDir dir;
    const QString path = dir.file("song.lrc");
    ASSERT_EQ(writeLrcFile(path, "song", {"10"}, {c.caption}, {}, std::nullopt), LrcWrite::Written);
    const auto back = readLrcFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames, QStringList{"10"});
    EXPECT_EQ(back->captions, QStringList{c.caption});

    // continue rather than return, so the own-reader checks still run for every case.
    if (ffmpeg.isEmpty()) continue;
    QProcess p;
    // -nostdin keeps ffmpeg from waiting on the terminal, -v error keeps stderr to real errors,
    // and the SRT conversion goes to stdout.
    p.start(ffmpeg, {"-nostdin", "-v", "error", "-i", path, "-f", "srt", "-"});
    // A 30-second limit, so a hung ffmpeg fails the test instead of blocking it.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const auto cues = srtCues(QString::fromUtf8(p.readAllStandardOutput()));
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues[0].first, "00:00:10,000");
    EXPECT_EQ(cues[0].second, c.shownByFfmpeg);
  }
  // The skip comes after the loop, so every case was still checked against this program's own
  // reader.
  if (ffmpeg.isEmpty()) GTEST_SKIP() << "no ffmpeg to read the files back";
}

// FFmpeg's LRC reader (mpv's too) gives our precise times to the hundredth.
TEST(LrcWrite, FfmpegReadsThePreciseTimes) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) GTEST_SKIP() << "no ffmpeg to read the file back";
  TempDir dir;
  const QString path = dir.file("song.lrc");
  // Second 7 with 734 hundredths becomes 7.34 s, and 6299 is 62.99 s, shown by SRT as
  // 00:01:02,990.
  ASSERT_EQ(writeLrcFile(path, "song", {"2", "7", "63", "9"}, {"one", "two", "three", "four"},
                         {"250", "734", "6299", ""}, std::nullopt),
            LrcWrite::Written);
  QProcess p;
  p.start(ffmpeg, {"-nostdin", "-v", "error", "-i", path, "-f", "srt", "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const auto cues = srtCues(QString::fromUtf8(p.readAllStandardOutput()));
  // SRT lists cues in time order, so "four", on the whole second 9, comes before "three".
  const QList<QPair<QString, QString>> expected = {{"00:00:02,500", "one"},
                                                   {"00:00:07,340", "two"},
                                                   {"00:00:09,000", "four"},
                                                   {"00:01:02,990", "three"}};
  EXPECT_EQ(cues, expected);
}

// Only a file this program wrote is ever replaced.
// Only a file that still holds exactly what this program wrote is replaced.
TEST(LrcWrite, ReplacesOnlyItsOwnFile) {
  TempDir dir;
  const QString path = dir.file("song.lrc");
  struct Case {
    const char* what;
    QByteArray present;
    LrcWrite outcome;
  };
  // A kept header is not enough: any byte that differs from the expected content, such as a
  // foreign tag or an added line, gives Foreign. An empty file is Foreign as well.
  const Case cases[] = {
      {"another program's file", "[ar:Someone]\r\n[00:01.00]theirs\r\n", LrcWrite::Foreign},
      {"their mark below a timed line", "[00:01.00]theirs\n[re:Tunorama]\n", LrcWrite::Foreign},
      {"an empty file", "", LrcWrite::Foreign},
      {"plain text", "just some words\n", LrcWrite::Foreign},
      {"ours, edited elsewhere with our header kept",
       "[ti:song]\r\n[re:Tunorama]\r\n[ar:Someone]\r\n[00:09.00]<00:09.00>old\r\n", LrcWrite::Foreign},
      {"ours with a line added", "[ti:song]\r\n[re:Tunorama]\r\n[00:09.00]old\r\n[00:10.00]x\r\n",
       LrcWrite::Foreign},
      {"our own file", "[ti:song]\r\n[re:Tunorama]\r\n[00:09.00]old\r\n", LrcWrite::Written},
  };
  const QByteArray ours = "[ti:song]\r\n[re:Tunorama]\r\n[00:09.00]old\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeBytes(path, c.present));
    // The last argument is the content this program expects to find; the file is replaced only
    // when its present bytes match it exactly.
    EXPECT_EQ(writeLrcFile(path, "song", {"1"}, {"new"}, {}, ours), c.outcome);
    // A Foreign result must leave the file byte for byte as it was.
    EXPECT_EQ(readBytes(path), c.outcome == LrcWrite::Written
                                   ? QByteArray("[ti:song]\r\n[re:Tunorama]\r\n[00:01.00]new\r\n")
                                   : c.present);
  }

  // Places that cannot be written: nothing is left behind, nothing changes.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
  // The expected content matches the current bytes, so only the missing write permission stops the
  // write.
  EXPECT_EQ(writeLrcFile(path, "song", {"2"}, {"x"}, {}, readBytes(path)), LrcWrite::Failed);
  EXPECT_EQ(readBytes(path), "[ti:song]\r\n[re:Tunorama]\r\n[00:01.00]new\r\n");
  // The parent directory does not exist, so the write fails.
  EXPECT_EQ(writeLrcFile(dir.file("gone/song.lrc"), "song", {"2"}, {"x"}, {}, std::nullopt), LrcWrite::Failed);
  ASSERT_TRUE(QDir(dir.path()).mkdir("dir.lrc"));
  // A directory occupies the path, so the write fails.
  EXPECT_EQ(writeLrcFile(dir.file("dir.lrc"), "dir", {"2"}, {"x"}, {}, std::nullopt), LrcWrite::Failed);
  // Hidden files are listed too, so a dot-named file left by any failed write would show up here;
  // the directory dir.lrc is not a file and is not listed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.lrc"});
}

}  // namespace
}  // namespace tunorama
