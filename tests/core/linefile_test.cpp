// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/linefile.h"
#include "core/linefilepair.h"

#include "support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tunorama;
using tunorama::test::hexBytes;
using tunorama::test::readBytes;
using tunorama::test::TempDir;
using tunorama::test::writeBytes;

namespace {

QStringList scanAll(const QString& path, bool* ok = nullptr) {
  QStringList lines;
  const bool r = scanLines(path, [&](const QString& l) {
    lines << l;
    return true;
  });
  if (ok) *ok = r;
  return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
  LineWriter w;
  if (!w.open(path)) return false;
  for (const QString& l : lines)
    if (!w.writeLine(l)) return false;
  return w.close();
}

}  // namespace

TEST(LineWriter, WritesEveryLineWithCrLf) {
  TempDir dir;
  const QString f = dir.file("out.txt");
  ASSERT_TRUE(writeLines(f, {"a", ""}));
  EXPECT_EQ(readBytes(f), hexBytes("61 0D 0A 0D 0A"));
  ASSERT_TRUE(writeLines(f, {QString::fromUtf8("Grüße €")}));
  EXPECT_EQ(readBytes(f), QByteArray("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\r\n"));
}

TEST(LineWriter, OpenAndCloseWithoutWriteLeavesEmptyFile) {
  TempDir dir;
  const QString f = dir.file("hundred");
  ASSERT_TRUE(writeBytes(f, QByteArray(100, 'x')));
  LineWriter w;
  ASSERT_TRUE(w.open(f));
  EXPECT_TRUE(w.close());
  EXPECT_EQ(readBytes(f), QByteArray());
}

TEST(LineWriter, UnwritableTargetsFailAtOpenAndLeaveNothingOpen) {
  TempDir dir;
  const QString readOnly = dir.file("ro.txt");
  ASSERT_TRUE(writeBytes(readOnly, "keep\r\n"));
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  const QString targets[] = {dir.path(), dir.file("missing/x.txt"), readOnly, QString()};
  for (const QString& t : targets) {
    LineWriter w;
    EXPECT_FALSE(w.open(t)) << t.toStdString();
    EXPECT_FALSE(w.writeLine("x"));
    EXPECT_TRUE(w.close());  // closing with nothing open does nothing
    EXPECT_FALSE(FileChannel::busy());
  }
  EXPECT_EQ(readBytes(readOnly), QByteArray("keep\r\n"));
}

TEST(LineWriter, TextWithLineBreaksComesBackSplitOrWithoutCr) {
  TempDir dir;
  const QString f = dir.file("t");
  ASSERT_TRUE(writeLines(f, {"plain", "one\ntwo", "x\ry", "a,\"b\" c"}));
  EXPECT_EQ(scanAll(f), (QStringList{"plain", "one", "two", "xy", "a,\"b\" c"}));
}

// The old content must survive a write that fails part-way, as on a full disk.
TEST(LineWriter, WriteFailingPartWayKeepsPreviousContent) {
  TempDir dir;
  const QString f = dir.file("playlist.ply");
  const QByteArray before = "/music/a.mp3\r\n/music/b.mp3\r\n";
  ASSERT_TRUE(writeBytes(f, before));

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    LineWriter w;
    if (!w.open(f)) ::_exit(2);
    const QString line(200, QLatin1Char('z'));
    bool allWritten = true;
    for (int i = 0; i < 1000; ++i) allWritten = w.writeLine(line) && allWritten;
    const bool closed = w.close();
    ::_exit(!allWritten || !closed ? 0 : 1);  // 0: the failure was seen
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readBytes(f), before);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"playlist.ply"});
}

struct ScanCase {
  const char* bytes;
  QStringList lines;
};

TEST(LineScanner, DeliversLinesEndingInLfAndDropsCr) {
  const ScanCase cases[] = {
      {"61 0D 0A 62 0D 0A", {"a", "b"}},
      {"61 0A 62 0A", {"a", "b"}},
      {"61 0D 0A 62", {"a"}},
      {"78 0D 79 0A", {"xy"}},
      {"0A 0A", {"", ""}},
      {"", {}},
      {"61 62 63", {}},
      {"2C 22 20 0A", {",\" "}},
      // A byte-order mark is dropped at the start of a file only.
      {"EF BB BF 61 0D 0A", {"a"}},
      {"EF BB BF 0A", {""}},
      {"61 0A EF BB BF 62 0A", {"a", QChar(0xFEFF) + QString("b")}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const QString f = dir.file("scan");
    ASSERT_TRUE(writeBytes(f, hexBytes(c.bytes)));
    bool ok = false;
    EXPECT_EQ(scanAll(f, &ok), c.lines) << c.bytes;
    EXPECT_TRUE(ok) << c.bytes;
  }
}

TEST(LineScanner, LinesLongerThanOneReadBlockStayWhole) {
  TempDir dir;
  const QString f = dir.file("long");
  const QByteArray longLine(200'000, 'q');
  ASSERT_TRUE(writeBytes(f, longLine + "\r\n" + longLine + "\n"));
  const QStringList lines = scanAll(f);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].size(), 200'000);
  EXPECT_EQ(lines[1], lines[0]);
}

// A line is held only up to its limit; the rest of it is cut or the whole
// line dropped, and the lines after it are read as usual.
TEST(LineScanner, LongLinesAreCutOrDroppedAndTheScanGoesOn) {
  struct Case {
    const char* what;
    QByteArray bytes;
    LineLimit limit;
    QStringList lines;
  };
  const QString e2 = QString::fromUtf8("\xc3\xa9\xc3\xa9");
  const Case cases[] = {
      {"at the limit", "abcd\nxy\n", {4, LongLine::Cut}, {"abcd", "xy"}},
      {"cut", "abcdefgh\nxy\n", {4, LongLine::Cut}, {"abcd", "xy"}},
      {"dropped", "abcdefgh\nxy\n", {4, LongLine::Drop}, {"xy"}},
      {"CRs do not count", "a\rb\rc\rd\r\n", {4, LongLine::Drop}, {"abcd"}},
      {"cut between characters", "\xc3\xa9\xc3\xa9\xc3\xa9\n", {5, LongLine::Cut}, {e2}},
      {"dropped last line", "xy\nabcdefgh\n", {4, LongLine::Drop}, {"xy"}},
  };
  TempDir dir;
  const QString f = dir.file("lines");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeBytes(f, c.bytes));
    QStringList lines;
    EXPECT_TRUE(scanLines(f, [&](const QString& l) {
      lines << l;
      return true;
    }, c.limit));
    EXPECT_EQ(lines, c.lines);
  }
}

// A file with no line end, as a large binary picked by mistake, is never
// held whole: what is kept of a line and of a first line is bounded.
TEST(LineScanner, DefaultLimitBoundsEveryRead) {
  TempDir dir;
  const QString f = dir.file("huge");
  const QByteArray huge(3 * int(kMaxLineBytes), 'q');
  ASSERT_TRUE(writeBytes(f, huge + "\nz\n"));
  const QStringList lines = scanAll(f);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].size(), qsizetype(kMaxLineBytes));
  EXPECT_EQ(lines[1], QString("z"));
  ASSERT_TRUE(writeBytes(f, huge));
  EXPECT_EQ(readFirstLine(f).value_or("").size(), qsizetype(kMaxLineBytes));
  EXPECT_EQ(readFirstField(f).value_or("").size(), qsizetype(kMaxLineBytes));
}

// A FIFO or a device where a line file is expected fails at once: the open
// must not wait for a writer. Run in a child with an alarm, so that a read
// that blocks shows as a failure rather than a hung test.
TEST(LineFiles, SpecialFilesFailWithoutBlocking) {
  TempDir dir;
  const QString fifo = dir.file("lastdir.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(60);
    int failures = 0;
    for (const QString& p : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
      failures += !scanLines(p, [](const QString&) { return true; });
      failures += !readFirstLine(p);
      failures += !readFirstField(p);
    }
    ::_exit(failures == 9 && !FileChannel::busy() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "a read blocked on the FIFO";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LineScanner, FailingHandlerEndsTheScanThere) {
  TempDir dir;
  const QString f = dir.file("p");
  ASSERT_TRUE(writeBytes(f, "a\nstop\nc\n"));
  QStringList seen;
  EXPECT_FALSE(scanLines(f, [&](const QString& l) {
    seen << l;
    return l != "stop";
  }));
  EXPECT_EQ(seen, (QStringList{"a", "stop"}));
  EXPECT_FALSE(FileChannel::busy());
}

TEST(LineFiles, ReadFirstLineAndField) {
  struct Case {
    const char* bytes;
    std::optional<QString> line, field;
  };
  const Case cases[] = {
      {"2F 6D 75 73 69 63 2F 0D 0A", QString("/music/"), QString("/music/")},
      {"61 62 63", QString("abc"), QString("abc")},
      {"61 62 2C 63 64 0D 0A", QString("ab,cd"), QString("ab")},
      {"20 20 41 42 0D 0A", QString("  AB"), QString("AB")},
      // A first line ends at LF too (files edited with LF-only line ends).
      {"61 0A 62 0D 0A", QString("a"), QString("a")},
      {"2F 6D 2F 0A", QString("/m/"), QString("/m/")},
      {"EF BB BF 2F 6D 2F 0D 0A", QString("/m/"), QString("/m/")},
      {"EF BB BF", QString(""), QString("")},
      {"0D 0A", QString(""), QString("")},
      {"22 61 2C 62 22 2C 63 0D 0A", QString("\"a,b\",c"), QString("a,b")},
      {"", std::nullopt, std::nullopt},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const QString f = dir.file("first");
    ASSERT_TRUE(writeBytes(f, hexBytes(c.bytes)));
    EXPECT_EQ(readFirstLine(f), c.line) << c.bytes;
    EXPECT_EQ(readFirstField(f), c.field) << c.bytes;
  }
}

TEST(LineFiles, FieldWrittenByWriterReadsBackUnchanged) {
  TempDir dir;
  const QString f = dir.file("used1ce");
  ASSERT_TRUE(writeLines(f, {"5A3C09F"}));
  EXPECT_EQ(readFirstField(f), QString("5A3C09F"));
  EXPECT_EQ(readFirstLine(f), QString("5A3C09F"));
}

TEST(LineFiles, MissingFilesAndDirectoriesFail) {
  TempDir dir;
  for (const QString& p : {dir.file("nope"), dir.path(), QString()}) {
    bool ok = true;
    EXPECT_TRUE(scanAll(p, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(readFirstLine(p));
    EXPECT_FALSE(readFirstField(p));
    EXPECT_FALSE(FileChannel::busy());
  }
}

TEST(FileChannel, OneFileAtATimeAndFreeAfterAnyFailure) {
  TempDir dir;
  const QString a = dir.file("a"), b = dir.file("b");
  ASSERT_TRUE(writeBytes(b, "x\r\n"));
  LineWriter w;
  ASSERT_TRUE(w.open(a));
  LineWriter other;
  EXPECT_FALSE(other.open(b));
  EXPECT_FALSE(readFirstLine(b));
  EXPECT_FALSE(readFirstField(b));
  EXPECT_FALSE(scanLines(b, [](const QString&) { return true; }));
  // A handler that opens a file while the scan holds the channel fails too.
  EXPECT_TRUE(w.close());
  bool innerOpened = true;
  scanLines(b, [&](const QString&) {
    innerOpened = readFirstLine(a).has_value();
    return true;
  });
  EXPECT_FALSE(innerOpened);
  EXPECT_EQ(readFirstLine(b), QString("x"));
}

// Readers drop a leading byte-order mark, so a first line that itself starts
// with U+FEFF must still come back whole, from either writer.
TEST(LineFiles, AFirstLineStartingWithAByteOrderMarkReadsBackWhole) {
  TempDir dir;
  const QString mark(QChar(0xFEFF));
  const QStringList lines = {mark + "5", mark, "7"};
  const QString single = dir.file("single"), first = dir.file("pair1"), second = dir.file("pair2");
  ASSERT_TRUE(writeLines(single, lines));
  EXPECT_EQ(scanAll(single), lines);
  ASSERT_TRUE(writeLineFilePair(first, lines, second, {"x"}).ok);
  EXPECT_EQ(scanAll(first), lines);
  EXPECT_EQ(scanAll(second), QStringList{"x"});
  // A file whose first line has no mark is written as before, without one.
  ASSERT_TRUE(writeLines(single, {"5"}));
  EXPECT_EQ(*readBytes(single), QByteArray("5\r\n"));
}
