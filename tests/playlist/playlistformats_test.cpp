// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistformats.h"

#include "playlist/playlistfile.h"
#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tunorama {
namespace {

using test::TempDir;
using test::writeBytes;

// The text as UTF-16 with its byte-order mark, little- or big-endian.
QByteArray utf16(const QString& text, bool bigEndian) {
  // Starts with the byte-order mark, FF FE for little-endian or FE FF for big-endian, so the
  // reader can detect the encoding.
  QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
  // Iterates UTF-16 code units, so a character outside the BMP would be written as its two
  // surrogates.
  for (const QChar c : text) {
    // hi is the upper eight bits of the unit and lo the lower eight; the endianness only sets
    // which one is written first.
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
  }
  return out;
}

struct ReadCase {
  const char* what;
  const char* fileName;
  QByteArray bytes;
  // Expected paths; "@" stands for the playlist's directory.
  QStringList paths;
  // How many entries the reader must report as left out (web addresses, other hosts, drive-letter
  // paths); zero when the case leaves nothing out.
  int skipped = 0;
};

class ForeignPlaylistRead : public ::testing::TestWithParam<ReadCase> {};

// Each case writes its own file name into a fresh directory, because the reader chooses M3U or PLS
// from the name's ending.
TEST_P(ForeignPlaylistRead, GivesTheEntriesInOrder) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const QString path = dir.file(QString::fromUtf8(c.fileName));
  ASSERT_TRUE(writeBytes(path, c.bytes));
  // kMaxEntries is far above any case's size, so full must stay false.
  const ForeignPlaylist got = readForeignPlaylist(path, kMaxEntries);
  QStringList expected;
  // Expected paths are cleaned the same way the reader's output is: "@/../Music/song2.mp3" becomes
  // the parent of the temporary directory followed by "/Music/song2.mp3".
  for (const QString& p : c.paths) expected << QDir::cleanPath(QString(p).replace(u'@', dir.path()));
  // Complete says the whole file was scanned; the missing-file test checks NotOpened.
  EXPECT_EQ(got.end, ScanEnd::Complete);
  EXPECT_EQ(got.paths, expected) << c.what;
  EXPECT_EQ(got.skipped, c.skipped) << c.what;
  EXPECT_FALSE(got.full);
}

// PLS entries follow their File number: File9 before File10, and NumberOfEntries is ignored. URIs
// count as skipped unless they are file URIs for no host or localhost.
const ReadCase kReadCases[] = {
    {"m3u with header, EXTINF and other comments skipped", "a.m3u",
     "#EXTM3U\n#EXTINF:123,Artist - Title\n/music/one.mp3\n#EXTVLCOPT:x\n/music/two.ogg\n",
     {"/music/one.mp3", "/music/two.ogg"}},
    {"m3u without header", "a.m3u", "/music/one.mp3\n/music/two.ogg\n", {"/music/one.mp3", "/music/two.ogg"}},
    {"relative entries against the playlist's folder, cleaned", "a.m3u",
     "one.mp3\nsub/two.mp3\nsub/../x/three.mp3\n./four.mp3\n",
     {"@/one.mp3", "@/sub/two.mp3", "@/x/three.mp3", "@/four.mp3"}},
    {"CR LF, blank lines, and a last line without a line end", "a.m3u",
     "/m/one.mp3\r\n\r\n   \r\n/m/two.mp3", {"/m/one.mp3", "/m/two.mp3"}},
    {"a leading byte-order mark is dropped before the header", "a.m3u8",
     "\xEF\xBB\xBF#EXTM3U\r\n/m/\xC3\xA4.mp3\r\n", {"/m/\u00e4.mp3"}},
    {"m3u8 is UTF-8", "a.m3u8", "/m/\xE6\x97\xA5\xE6\x9C\xAC.mp3\n", {"/m/\u65e5\u672c.mp3"}},
    {"m3u with Latin-1 bytes falls back to Windows-1252", "a.m3u",
     "/m/caf\xE9 \x93q\x94.mp3\n", {"/m/caf\u00e9 \u201cq\u201d.mp3"}},
    {"'#' inside a name is part of it", "a.m3u", "/m/#1 hit.mp3\nsong #2.mp3\n",
     {"/m/#1 hit.mp3", "@/song #2.mp3"}},
    {"file URIs decoded, other schemes skipped", "a.m3u",
     "file:///m/a%20b%23c%25.mp3\nhttp://radio.example/stream\nfile://otherhost/x.mp3\n"
     "file://localhost/m/c.mp3\n",
     {"/m/a b#c%.mp3", "/m/c.mp3"}, 2},
    {"upper-case extension", "A.M3U", "/m/one.mp3\n", {"/m/one.mp3"}},
    {"pls: FileN in N order, NumberOfEntries not trusted", "a.pls",
     "[playlist]\nNumberOfEntries=1\nFile3=/m/c.mp3\nTitle3=C\nFile1=/m/a.mp3\nfile2 = rel b.mp3\n"
     "Length1=-1\nVersion=2\n",
     {"/m/a.mp3", "@/rel b.mp3", "/m/c.mp3"}},
    {"pls: number order, not text order; CR LF; no final line end", "a.pls",
     "[Playlist]\r\nFile10=/m/ten.mp3\r\nFile9=/m/nine.mp3\r\nFile2=/m/two.mp3",
     {"/m/two.mp3", "/m/nine.mp3", "/m/ten.mp3"}},
    {"pls: other sections and bad keys left out, web entries skipped", "a.pls",
     "\xEF\xBB\xBF[playlist]\nFileX=/m/x.mp3\nFile=/m/y.mp3\nFile1=http://h/s\nFile2=/m/\xE9.mp3\n"
     "[other]\nFile3=/m/no.mp3\n",
     {"/m/\u00e9.mp3"}, 1},
    {"relative entries with backslashes read with '/'", "a.m3u",
     "sub\\song1.mp3\n..\\Music\\song2.mp3\n", {"@/sub/song1.mp3", "@/../Music/song2.mp3"}},
    {"drive-letter entries left out and counted with the web entries", "a.m3u",
     "C:\\Music\\a.mp3\nd:/b.mp3\nhttp://h/s\n/m/c.mp3\n", {"/m/c.mp3"}, 3},
    {"pls: drive-letter and backslash entries", "a.pls",
     "[playlist]\nFile1=C:\\M\\a.mp3\nFile2=sub\\b.mp3\n", {"@/sub/b.mp3"}, 1},
    {"an indented #EXTINF line is a comment", "a.m3u",
     "#EXTM3U\n  #EXTINF:12,A - B\n\t#EXTINF:3,C\n/m/a.mp3\n", {"/m/a.mp3"}},
    {"UTF-16 little-endian with its mark", "a.m3u",
     utf16(QStringLiteral("#EXTM3U\r\n/m/\u00e4\u65e5.mp3\r\nrel.mp3"), false), {"/m/\u00e4\u65e5.mp3", "@/rel.mp3"}},
    {"UTF-16 big-endian with its mark", "a.m3u8",
     utf16(QStringLiteral("/m/\u00e4.mp3\n/m/b.mp3\n"), true), {"/m/\u00e4.mp3", "/m/b.mp3"}},
};

// The cases' descriptions hold spaces and punctuation, which gtest does not allow in test names,
// so each instance is named by its index.
std::string caseName(const ::testing::TestParamInfo<ReadCase>& info) {
  return "case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, ForeignPlaylistRead, ::testing::ValuesIn(kReadCases), caseName);

// The table decides by the name's ending; the Load dialog lists its patterns.
TEST(PlaylistFormat, ByExtension) {
  // Only the final suffix counts, and case is ignored: the dot in "/a.b/" does not matter, and a
  // bare "m3u" with no dot falls to the program's own reader.
  const struct {
    const char* fileName;
    const char* reader;
  } cases[] = {{"x.m3u", "M3U"}, {"/a.b/x.M3U8", "M3U"}, {"x.Pls", "PLS"},
               {"x.ply", "Tunorama playlist"}, {"m3u", "Tunorama playlist"},
               {"x.mp3", "Tunorama playlist"}};
  for (const auto& c : cases) EXPECT_STREQ(playlistReaderFor(c.fileName).name, c.reader) << c.fileName;
  EXPECT_TRUE(playlistReaderFor("x.ply").ownFormat);
  EXPECT_FALSE(playlistReaderFor("x.m3u").ownFormat);
  // Patterns come in a fixed order, the program's own format first.
  EXPECT_EQ(playlistPatterns(), "*.ply;*.m3u;*.m3u8;*.pls");
  EXPECT_TRUE(isPlaylistName("x.PLY"));
  EXPECT_TRUE(isPlaylistName("x.pls"));
  EXPECT_FALSE(isPlaylistName("x.mp3"));
  // The ending must follow a dot; "ply" alone is not a playlist name.
  EXPECT_FALSE(isPlaylistName("ply"));
}

TEST(ForeignPlaylistLimit, StopsAtTheRoomLeft) {
  TempDir dir;
  // This .pls has no [playlist] line, and its entries are still read.
  ASSERT_TRUE(writeBytes(dir.file("a.m3u"), "/a\n/b\n/c\n"));
  ASSERT_TRUE(writeBytes(dir.file("a.pls"), "File3=/c\nFile1=/a\nFile2=/b\n"));
  for (const char* name : {"a.m3u", "a.pls"}) {
    // A limit of 2 for three entries: for the PLS file, the two kept are File1 and File2 even
    // though File3 comes first in the text, so the limit applies in number order.
    const ForeignPlaylist got = readForeignPlaylist(dir.file(name), 2);
    EXPECT_EQ(got.paths, QStringList({"/a", "/b"})) << name;
    EXPECT_TRUE(got.full) << name;
  }
}

// A backslash is an ordinary character in a name here: an entry naming a file
// that exists with its backslash is kept as it is.
TEST(ForeignPlaylistBackslash, TheLiteralNameWinsWhenItExists) {
  TempDir dir;
  // A real file whose name holds a backslash.
  ASSERT_TRUE(writeBytes(dir.file("odd\\name.mp3"), "x"));
  ASSERT_TRUE(writeBytes(dir.file("a.m3u"), "odd\\name.mp3\nother\\name.mp3\n"));
  const ForeignPlaylist got = readForeignPlaylist(dir.file("a.m3u"), 10);
  // The existing name is kept as written; the other entry, naming no existing file, has its
  // backslash read as '/'.
  EXPECT_EQ(got.paths, QStringList({dir.file("odd\\name.mp3"), dir.file("other/name.mp3")}));
}

TEST(ForeignPlaylistLimit, AMissingFileIsNotOpened) {
  TempDir dir;
  EXPECT_EQ(readForeignPlaylist(dir.file("none.m3u"), 10).end, ScanEnd::NotOpened);
  // The PLS reader is given the directory itself, which cannot be opened as a file, so it reports
  // NotOpened as well.
  EXPECT_EQ(playlistReaderFor("x.pls").read(dir.path(), 10).end, ScanEnd::NotOpened);
}

// Through the Load dialog's action: the same load as a .ply, with the title,
// the last-playlist fields and a report of the entries left out.
TEST(ForeignPlaylistLoad, LoadsLikeAPlyAndTellsWhatWasLeftOut) {
  TempDir dir;
  // The last line has no line end and is still loaded, unlike in a .ply; the http line is the one
  // skipped entry.
  ASSERT_TRUE(writeBytes(dir.file("mix.m3u"), "#EXTM3U\nsub/one.mp3\nhttp://h/s\n/m/two.mp3"));
  MainWindowState s;
  // An old entry that the load must replace, not keep.
  s.trackNames.append("old.mp3");
  s.trackDirs.append("/old/");
  const PlaylistLocation at{dir.path(), "mix.m3u"};
  const PlaylistLoadResult r = loadPlaylist(s, at);
  EXPECT_EQ(r.status, PlaylistLoadStatus::Loaded);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(s.trackNames.size(), 2);
  EXPECT_EQ(s.trackPath(0), dir.path() + "/sub/one.mp3");
  // The relative entry is split at its own last separator, so the directory gains "/sub/".
  EXPECT_EQ(s.trackDirs.value(0), dir.path() + "/sub/");
  EXPECT_EQ(s.trackPath(1), QString("/m/two.mp3"));
  EXPECT_EQ(s.windowTitle.get(), QString("Tunorama - mix.m3u"));
  EXPECT_EQ(s.lastPlaylistFile, QString("mix.m3u"));
  const auto report = loadReport(r, at);
  ASSERT_TRUE(report.has_value());
  // With one entry left out, the report uses the singular "1 entry".
  EXPECT_TRUE(report->contains("1 entry")) << report->toStdString();
}

TEST(ForeignPlaylistLoad, DriveLetterEntriesAreNamedInTheReport) {
  TempDir dir;
  ASSERT_TRUE(writeBytes(dir.file("win.m3u"), "C:\\Music\\a.mp3\nD:\\b.mp3\n/m/c.mp3\n"));
  MainWindowState s;
  const PlaylistLocation at{dir.path(), "win.m3u"};
  const PlaylistLoadResult r = loadPlaylist(s, at);
  EXPECT_EQ(r.status, PlaylistLoadStatus::Loaded);
  // Both drive-letter entries are left out; only the absolute path loads.
  EXPECT_EQ(s.trackNames.size(), 1);
  const auto report = loadReport(r, at);
  ASSERT_TRUE(report.has_value());
  EXPECT_TRUE(report->contains("2 entries")) << report->toStdString();
  // The report gives the count and names the drive letter as the reason.
  EXPECT_TRUE(report->contains("drive")) << report->toStdString();
}

// A .ply keeps its own reading: a '#' line is an entry there, and a last line
// without a line end is not read.
TEST(ForeignPlaylistLoad, PlyFilesAreReadAsBefore) {
  TempDir dir;
  // Read as .ply lines: "#EXTM3U" is an entry, and "/m/b.mp3", which has no line end, is dropped.
  ASSERT_TRUE(writeBytes(dir.file("own.ply"), "#EXTM3U\r\n/m/a.mp3\r\n/m/b.mp3"));
  MainWindowState s;
  EXPECT_EQ(loadPlaylist(s, {dir.path(), "own.ply"}).status, PlaylistLoadStatus::Loaded);
  EXPECT_EQ(s.trackNames.size(), 2);
  // The '#' line is treated as a relative name under the playlist's directory.
  EXPECT_EQ(s.trackPath(0), dir.path() + "/#EXTM3U");
  EXPECT_EQ(s.trackPath(1), QString("/m/a.mp3"));
}

}  // namespace
}  // namespace tunorama
