// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistfile.h"

#include "core/linefile.h"
#include "playlist/playlistedit.h"
#include "support/testutil.h"

#include <QFile>
#include <climits>
#include <gtest/gtest.h>

namespace tunorama {
namespace {

using test::hexBytes;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// A track as addTrack receives it: the file name and the directory it is added under; the
// directories used here end with a separator, and the saved line is the two joined.
struct Entry {
  QString name, dir;
};

// The ASSERT_TRUE ends only this helper when an addTrack fails; the calling test keeps running
// with the entries added so far, and the failure is still recorded.
void fill(MainWindowState& s, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) ASSERT_TRUE(addTrack(s, e.name, e.dir));
}

// One string per entry, so the list's length is the playlist's length; an entry whose path
// trackPath cannot give shows as "<missing>" in the compared list.
QStringList paths(const MainWindowState& s) {
  QStringList out;
  for (int i = 0; i < s.trackNames.size(); ++i) out << s.trackPath(i).value_or("<missing>");
  return out;
}

// Each test gets its own TempDir, so files written by one test are never seen by another.
class PlaylistFileTest : public ::testing::Test {
 protected:
  // An empty name gives a location with no file picked, which the load and save tests use as their
  // no-file case.
  PlaylistLocation at(const QString& name) const { return {dir.path(), name}; }
  TempDir dir;
};

TEST_F(PlaylistFileTest, SaveWritesOnePathPerLineWithCrLf) {
  MainWindowState s;
  // The third entry repeats the first, to show that save writes duplicates rather than merging
  // them.
  fill(s, {{"a.mp3", "/m/"}, {"b c.mp3", "/m/x/"}, {"a.mp3", "/m/"}});
  const auto r = savePlaylist(s, at("list.ply"));
  EXPECT_EQ(r.status, PlaylistSaveStatus::Saved);
  // A successful save lets the dialog close; the failure tests expect the opposite.
  EXPECT_TRUE(r.closeDialog());
  // Every line ends in CR LF, the last one included, and the space in "b c.mp3" is written as it
  // is, with no quoting.
  EXPECT_EQ(readBytes(dir.file("list.ply")),
            QByteArray("/m/a.mp3\r\n/m/x/b c.mp3\r\n/m/a.mp3\r\n"));
}

// Saving zero entries truncates the existing file to zero bytes; it does not leave the old line in
// place.
TEST_F(PlaylistFileTest, SavingAnEmptyPlaylistEmptiesAnExistingFile) {
  ASSERT_TRUE(writeBytes(dir.file("old.ply"), "/old/x.mp3\r\n"));
  MainWindowState s;
  EXPECT_EQ(savePlaylist(s, at("old.ply")).status, PlaylistSaveStatus::Saved);
  EXPECT_EQ(readBytes(dir.file("old.ply")), QByteArray());
}

// Names and directories are compared as separate lists, so the load must split each saved line at
// the same place the entries were joined.
TEST_F(PlaylistFileTest, SaveThenLoadGivesTheSameEntries) {
  const std::vector<Entry> entries = {
      {"song.mp3", "//"},                            // a root directory, doubled separator
      {"with space.mp3", "/home/u/My Music/"},
      {"Ärger – 日本語 🎵.ogg", "/home/u/Müsik/"},  // non-ASCII, a non-BMP character
      {"song.mp3", "//"},                            // duplicate
      {"", "/only/dir/"},                            // empty name
      {"back\\slash.wav", "/w/"},
  };
  MainWindowState s;
  fill(s, entries);
  ASSERT_EQ(savePlaylist(s, at("round.ply")).status, PlaylistSaveStatus::Saved);

  MainWindowState back;
  const auto r = loadPlaylist(back, at("round.ply"));
  EXPECT_EQ(r.status, PlaylistLoadStatus::Loaded);
  // entries counts every loaded line, duplicate and empty name included: 6 here.
  EXPECT_EQ(r.entries, int(entries.size()));
  EXPECT_EQ(back.trackNames.items(), s.trackNames.items());
  EXPECT_EQ(back.trackDirs.items(), s.trackDirs.items());
}

// Table-driven: each case rewrites the same in.ply and loads it into a fresh state.
TEST_F(PlaylistFileTest, LoadReadsLinesAsTheScannerDelivers) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList expected;  // full paths; relative lines gain the playlist's directory
  };
  // The playlist's directory with a trailing separator, prefixed to every line that does not start
  // with '/'.
  const QString d = dir.slashed();
  // Length cases: "/a/" plus PATH_MAX-4 characters is PATH_MAX-1 bytes and is kept. "/a/" plus
  // PATH_MAX characters is PATH_MAX+3 bytes; that line is dropped, and the line after it is still
  // read.
  const Case cases[] = {
      {"CR LF", "/a/1.mp3\r\n/b/2.mp3\r\n", {"/a/1.mp3", "/b/2.mp3"}},
      {"LF only", "/a/1.mp3\n/b/2.mp3\n", {"/a/1.mp3", "/b/2.mp3"}},
      {"last line without line end", "/a/1.mp3\r\n/b/2.mp3", {"/a/1.mp3"}},
      {"CR inside a line is dropped", "/a/1\r.mp3\r\n", {"/a/1.mp3"}},
      {"empty file", "", {}},
      {"only line ends", "\r\n\n\r\n", {}},
      {"empty line in the middle", "/a/1.mp3\r\n\r\n/b/2.mp3\r\n", {"/a/1.mp3", "/b/2.mp3"}},
      {"bare name in the middle", "/a/1.mp3\r\nx.mp3\r\n/b/2.mp3\r\n",
       {"/a/1.mp3", d + "x.mp3", "/b/2.mp3"}},
      {"relative path", "sub/y.mp3\n../z.mp3\n", {d + "sub/y.mp3", d + "../z.mp3"}},
      {"Windows path is relative here", "C:\\M\\a.mp3\r\n", {d + "C:\\M\\a.mp3"}},
      {"Windows-1252 byte", hexBytes("2F 61 2F E9 2E 6D 70 33 0A"), {"/a/é.mp3"}},
      {"byte-order mark", "\xEF\xBB\xBF/a/1.mp3\r\n/b/2.mp3\r\n", {"/a/1.mp3", "/b/2.mp3"}},
      {"line too long to name a file", "/a/" + QByteArray(PATH_MAX, 'x') + "\n/b/2.mp3\n", {"/b/2.mp3"}},
      {"longest line that can name a file", "/a/" + QByteArray(PATH_MAX - 4, 'x') + "\n",
       {"/a/" + QString(PATH_MAX - 4, u'x')}},
  };
  // SCOPED_TRACE attaches the case's description to any failure inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeBytes(dir.file("in.ply"), c.bytes));
    MainWindowState s;
    const auto r = loadPlaylist(s, at("in.ply"));
    // Every case loads as Loaded, even the empty file and the one with only line ends; dropped
    // lines are not failures.
    EXPECT_EQ(r.status, PlaylistLoadStatus::Loaded);
    EXPECT_TRUE(r.closeDialog());
    EXPECT_EQ(paths(s), c.expected);
    // Whatever is dropped, the two lists stay parallel, one directory per name.
    EXPECT_EQ(s.trackDirs.size(), s.trackNames.size());
    // The title gains " - in.ply" only when at least one entry loaded; a Loaded result with no
    // entries leaves the plain title.
    EXPECT_EQ(s.windowTitle.get(),
              c.expected.isEmpty() ? QStringLiteral("Tunorama") : QStringLiteral("Tunorama - in.ply"));
  }
}

TEST_F(PlaylistFileTest, RelativeLineSplitsAtItsOwnLastSeparator) {
  ASSERT_TRUE(writeBytes(dir.file("rel.ply"), "sub/y.mp3\n"));
  MainWindowState s;
  loadPlaylist(s, at("rel.ply"));
  // "sub/y.mp3" becomes name "y.mp3" under directory d + "sub/", not the name "sub/y.mp3" under d.
  EXPECT_EQ(s.trackNames.items(), QStringList{"y.mp3"});
  EXPECT_EQ(s.trackDirs.items(), QStringList{dir.slashed() + "sub/"});
}

TEST_F(PlaylistFileTest, LoadReplacesThePlaylistWithoutSelectionEvents) {
  ASSERT_TRUE(writeBytes(dir.file("x.ply"), "/n/new.mp3\r\n"));
  MainWindowState s;
  int events = 0;
  // Counts every selection-change notification, to show the load resets the selection without
  // notifying.
  s.selectedTrack.subscribe([&] { ++events; });
  fill(s, {{"old1.mp3", "/o/"}, {"old2.mp3", "/o/"}});
  ASSERT_TRUE(s.selectedTrack.set(1));
  // Cleared after setup, so only notifications raised by the load are counted.
  events = 0;
  // Out of range for the one-entry playlist that follows, so the expected reset to 0 cannot pass
  // by chance.
  s.currentTrack = 2;

  const auto r = fredtemp(s, at("x.ply"));
  EXPECT_TRUE(r.closeDialog());
  EXPECT_EQ(paths(s), QStringList{"/n/new.mp3"});
  // The selection is reset to -1 directly, and the counter shows no subscriber ran.
  EXPECT_EQ(s.selectedTrack.get(), -1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(s.currentTrack, 0);
  // The recorded directory is the slashed form, with its trailing separator.
  EXPECT_EQ(s.lastPlaylistDir, dir.slashed());
  EXPECT_EQ(s.lastPlaylistFile, QStringLiteral("x.ply"));
  EXPECT_EQ(s.windowTitle.get(), QStringLiteral("Tunorama - x.ply"));
}

// Start-up records the stored location before it opens the file, so that a
// playlist it cannot open keeps its place in the last-playlist files.
TEST_F(PlaylistFileTest, FailedStartUpLoadKeepsWhatItDidAndTheLocation) {
  // A directory with a playlist's name, so the name exists but cannot be opened as a file.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ply"));
  // Three failures: a missing file, an empty name, and a directory.
  for (const QString& name : {QStringLiteral("missing.ply"), QString(), QStringLiteral("folder.ply")}) {
    SCOPED_TRACE(name.toStdString());
    MainWindowState s;
    fill(s, {{"old.mp3", "/o/"}});
    s.currentTrack = 3;
    s.windowTitle = QStringLiteral("Tunorama - before.ply");

    // Even when the file cannot be read, fredtemp has already emptied both lists, reset
    // currentTrack to 0 and recorded the location, but has left the title as it was.
    const auto r = fredtemp(s, at(name));
    EXPECT_EQ(r.status, PlaylistLoadStatus::Unreadable);
    EXPECT_FALSE(r.closeDialog());
    EXPECT_EQ(s.trackNames.size(), 0);
    EXPECT_EQ(s.trackDirs.size(), 0);
    EXPECT_EQ(s.currentTrack, 0);
    EXPECT_EQ(s.lastPlaylistDir, dir.slashed());
    // The name is recorded as given, even when it is empty.
    EXPECT_EQ(s.lastPlaylistFile, name);
    EXPECT_EQ(s.windowTitle.get(), QStringLiteral("Tunorama - before.ply"));
  }
}

// The Load Playlist button touches nothing until the file is open: no file
// picked, or one that cannot be opened, leaves an edited playlist and the
// last-playlist fields as they were.
TEST_F(PlaylistFileTest, ButtonLoadThatCannotOpenChangesNothing) {
  // The same directory trick as the start-up test, now through loadPlaylist.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ply"));
  const struct {
    QString name;
    PlaylistLoadStatus status;
  } cases[] = {
      {QString(), PlaylistLoadStatus::NoFile},
      {QStringLiteral("missing.ply"), PlaylistLoadStatus::Unreadable},
      {QStringLiteral("folder.ply"), PlaylistLoadStatus::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    MainWindowState s;
    fill(s, {{"old.mp3", "/o/"}});
    s.currentTrack = 3;
    s.lastPlaylistDir = QStringLiteral("/kept/");
    s.lastPlaylistFile = QStringLiteral("kept.ply");

    // Unlike fredtemp, loadPlaylist leaves the old entry, currentTrack and both last-playlist
    // fields untouched when it cannot open the file.
    const auto r = loadPlaylist(s, at(c.name));
    EXPECT_EQ(r.status, c.status);
    EXPECT_FALSE(r.closeDialog());
    EXPECT_EQ(paths(s), QStringList{"/o/old.mp3"});
    EXPECT_EQ(s.currentTrack, 3);
    EXPECT_EQ(s.lastPlaylistDir, QStringLiteral("/kept/"));
    EXPECT_EQ(s.lastPlaylistFile, QStringLiteral("kept.ply"));
  }
}

TEST_F(PlaylistFileTest, LoadWhileTheFileChannelIsBusyFailsCleanly) {
  ASSERT_TRUE(writeBytes(dir.file("x.ply"), "/n/new.mp3\r\n"));
  // While this writer holds its file open, the load cannot open the playlist.
  LineWriter other;
  ASSERT_TRUE(other.open(dir.file("other.txt")));
  MainWindowState s;
  // The failed load records no location; the lastPlaylistFile check shows it stays empty.
  EXPECT_EQ(loadPlaylist(s, at("x.ply")).status, PlaylistLoadStatus::Unreadable);
  EXPECT_EQ(s.lastPlaylistFile, QString());
  other.close();
  // Once the writer is closed, the same load succeeds, so the failed attempt left nothing behind
  // that blocks later loads.
  EXPECT_EQ(loadPlaylist(s, at("x.ply")).status, PlaylistLoadStatus::Loaded);
}

TEST_F(PlaylistFileTest, LoadStopsAtTheLargestAddressablePlaylist) {
  QByteArray bytes;
  // Writes kMaxEntries+1 lines, numbered 0 to kMaxEntries, one more than the playlist can hold.
  for (int i = 0; i <= kMaxEntries; ++i) bytes += "/m/" + QByteArray::number(i) + ".mp3\n";
  ASSERT_TRUE(writeBytes(dir.file("big.ply"), bytes));
  MainWindowState s;
  const auto r = loadPlaylist(s, at("big.ply"));
  // The surplus line turns the result into PlaylistFull, which keeps the dialog open, while the
  // entries that fit stay loaded.
  EXPECT_EQ(r.status, PlaylistLoadStatus::PlaylistFull);
  EXPECT_FALSE(r.closeDialog());
  EXPECT_EQ(r.entries, kMaxEntries);
  EXPECT_EQ(s.trackNames.size(), kMaxEntries);
  EXPECT_EQ(s.trackDirs.size(), kMaxEntries);
  // The last kept entry is the one numbered kMaxEntries-1, so the lines were taken in file order
  // and only the final line was dropped.
  EXPECT_EQ(s.trackNames.at(kMaxEntries - 1), QString::number(kMaxEntries - 1) + ".mp3");
  // A partial load still sets the title.
  EXPECT_EQ(s.windowTitle.get(), QStringLiteral("Tunorama - big.ply"));
}

TEST_F(PlaylistFileTest, SaveThatCannotCreateChangesNothingAndKeepsTheDialog) {
  ASSERT_TRUE(writeBytes(dir.file("locked.ply"), "/keep/me.mp3\r\n"));
  // Owner-read-only, so opening the file for writing fails while the file and its content remain.
  ASSERT_TRUE(QFile::setPermissions(dir.file("locked.ply"), QFileDevice::ReadOwner));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  MainWindowState s;
  fill(s, {{"a.mp3", "/m/"}});

  const struct {
    const char* what;
    PlaylistLocation where;
  } cases[] = {
      {"empty name box", at(QString())},
      {"a directory", at("sub")},
      {"missing directory", {dir.file("nowhere"), "x.ply"}},
      {"read-only file", at("locked.ply")},
  };
  // Taken once before all cases, so every case must leave no file created, renamed or left over,
  // and must not change locked.ply's listing.
  const QStringList before = test::snapshotDir(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = savePlaylist(s, c.where);
    EXPECT_EQ(r.status, PlaylistSaveStatus::CannotCreate);
    EXPECT_FALSE(r.closeDialog());
    EXPECT_EQ(test::snapshotDir(dir.path()), before);
  }
  EXPECT_EQ(paths(s), QStringList{"/m/a.mp3"});
  // Failed creations leave the file channel free for the next operation.
  EXPECT_FALSE(FileChannel::busy());
}

// Every failed or partial save and load tells the file and the reason; a
// complete one, or a load with no file picked, tells nothing.
TEST_F(PlaylistFileTest, ReportsNameTheFileAndTheReason) {
  ASSERT_TRUE(writeBytes(dir.file("locked.ply"), "/keep/me.mp3\r\n"));
  ASSERT_TRUE(QFile::setPermissions(dir.file("locked.ply"), QFileDevice::ReadOwner));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  using Save = PlaylistSaveStatus;
  // saveReport only formats text; these results are built by hand, so the WriteFailed and
  // skipped-entry cases need no real failing write.
  const struct {
    PlaylistSaveResult result;
    PlaylistLocation at;
    const char* reason;  // empty: no report
  } saves[] = {
      {{Save::CannotCreate, 0}, at(QString()), "no file name was given"},
      {{Save::CannotCreate, 0}, at("sub"), "that name is a directory"},
      {{Save::CannotCreate, 0}, {dir.file("nowhere"), "x.ply"}, "its directory does not exist"},
      {{Save::CannotCreate, 0}, at("locked.ply"), "the file is read-only"},
      {{Save::WriteFailed, 0}, at("x.ply"), "writing the file failed"},
      {{Save::Saved, 2}, at("x.ply"), "without 2 entries whose name holds a line break"},
      {{Save::Saved, 0}, at("x.ply"), ""},
  };
  for (const auto& c : saves) {
    SCOPED_TRACE(c.reason);
    const auto text = saveReport(c.result, c.at);
    // Non-empty reason means a report must exist; an empty reason means none may.
    ASSERT_EQ(text.has_value(), *c.reason != 0);
    if (!text) continue;
    // The report names the full path, directory and file joined by '/', e.g. the nowhere directory
    // followed by "/x.ply".
    EXPECT_TRUE(text->contains(c.at.dir + '/' + c.at.fileName)) << text->toStdString();
    EXPECT_TRUE(text->contains(QLatin1String(c.reason))) << text->toStdString();
  }

  using Load = PlaylistLoadStatus;
  const struct {
    Load status;
    const char* reason;
  } loads[] = {
      {Load::Unreadable, "could not be read"},
      {Load::PlaylistFull, "only the first 32767 were loaded"},
      {Load::NoFile, ""},
      {Load::Loaded, ""},
  };
  for (const auto& c : loads) {
    SCOPED_TRACE(c.reason);
    // Each status is wrapped in a hand-built result with zero entries and formatted for the same
    // location.
    const auto text = loadReport({c.status, 0}, at("in.ply"));
    ASSERT_EQ(text.has_value(), *c.reason != 0);
    if (!text) continue;
    // The full path of in.ply, the same form the save reports use.
    EXPECT_TRUE(text->contains(dir.file("in.ply"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QLatin1String(c.reason))) << text->toStdString();
  }
}

TEST_F(PlaylistFileTest, SaveLeavesOutPathsThatWouldSplitIntoOtherLines) {
  MainWindowState s;
  // Two names hold a line break, one LF and one CR; written as they are, either would become a
  // separate line in the file.
  fill(s, {{"a.mp3", "/m/"}, {"two\nlines.mp3", "/m/"}, {"cr\r.mp3", "/m/"}, {"b.mp3", "/m/"}});
  const auto r = savePlaylist(s, at("out.ply"));
  EXPECT_EQ(r.status, PlaylistSaveStatus::Saved);
  // Both are counted as skipped while the status stays Saved; the file holds only the two other
  // lines.
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(readBytes(dir.file("out.ply")), QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n"));
  // Leaving entries out of the file does not remove them from the playlist in memory.
  EXPECT_EQ(s.trackNames.size(), 4);
}

}  // namespace
}  // namespace tunorama
