// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/incoming.h"

#include "playlist/playlistedit.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tunorama {
namespace {

using test::TempDir;
using test::writeBytes;

// Renders each entry as its full path, with "<missing>" where trackPath gives no value, so a
// single comparison checks names and directories together and in order.
QStringList paths(const MainWindowState& s) {
  QStringList out;
  for (int i = 0; i < s.trackNames.size(); ++i) out << s.trackPath(i).value_or("<missing>");
  return out;
}

// Each test gets a fresh temporary directory and an empty state; at() turns a relative name into
// an absolute path under that directory, which is how every expected path is written.
class Incoming : public ::testing::Test {
 protected:
  // Makes the files (and their folders) under the temporary directory.
  void make(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const QString path = dir.file(QString::fromUtf8(n));
      // mkpath creates the parent folders that nested names such as "f/a/deeper/y.mid" need; a
      // failed ASSERT here ends only make, not the calling test.
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
      ASSERT_TRUE(writeBytes(path, "x"));
    }
  }
  QString at(const QString& rel) const { return dir.file(rel); }
  TempDir dir;
  MainWindowState s;
};

TEST_F(Incoming, AFolderAddsItsMediaFilesRecursivelyInListingOrder) {
  make({"f/track10.mp3", "f/track2.MP3", "f/notes.txt", "f/.hidden.mp3", "f/cover.jpg",
        "f/b/x.wav", "f/a/z.avi", "f/a/deeper/y.mid", "f/.secret/s.mp3", "f/list.m3u"});
  // The expected order shows that track2 sorts before track10, so numbers inside names compare by
  // value. It also shows that the folder's own files come before its subfolders a and b. Hidden
  // files, hidden folders, non-media files and the .m3u inside a folder are all passed over.
  const IncomingResult r = appendIncoming(s, {at("f")}, Folders::Expand);
  EXPECT_EQ(paths(s), QStringList({at("f/track2.MP3"), at("f/track10.mp3"), at("f/a/z.avi"),
                                   at("f/a/deeper/y.mid"), at("f/b/x.wav")}));
  EXPECT_EQ(r.added, 5);
  EXPECT_EQ(r.firstAdded, 0);
  // The directory keeps its trailing separator, so the directory plus the name rebuilds the full
  // path.
  EXPECT_EQ(s.trackDirs.value(2), at("f/a/"));
  EXPECT_TRUE(r.refused.isEmpty());
}

// Files that play when picked one by one are found in a folder too.
TEST_F(Incoming, AFolderAddsTodaysKindsAndAFolderWithoutMediaSaysSo) {
  make({"f/a.flac", "f/b.ogg", "f/c.opus", "f/d.m4a", "f/e.mkv", "f/readme.txt", "empty/notes.txt"});
  ASSERT_TRUE(QDir().mkpath(at("bare")));
  // A folder holding only non-media files and a folder holding nothing are refused with the same
  // message, in argument order, and any refusal makes incomingReport return text.
  const IncomingResult r = appendIncoming(s, {at("f"), at("empty"), at("bare")}, Folders::Expand);
  EXPECT_EQ(paths(s), QStringList({at("f/a.flac"), at("f/b.ogg"), at("f/c.opus"), at("f/d.m4a"), at("f/e.mkv")}));
  EXPECT_EQ(r.refused, QStringList({at("empty") + ": no media files in this folder",
                                    at("bare") + ": no media files in this folder"}));
  ASSERT_TRUE(incomingReport(r).has_value());
}

TEST_F(Incoming, AFolderReachedAgainThroughALinkIsReadOnce) {
  make({"f/a.mp3"});
  // The link points back at f itself, so a walk that did not remember the folders it has visited
  // would never end; the single expected entry shows f is read once.
  ASSERT_TRUE(QFile::link(at("f"), at("f/loop")));
  appendIncoming(s, {at("f")}, Folders::Expand);
  EXPECT_EQ(paths(s), QStringList({at("f/a.mp3")}));
}

TEST_F(Incoming, ItemsKeepTheirOrderAndPlaylistsAddTheirEntries) {
  make({"one.mp3", "#2 %41 two.mp3", "three.ogg"});
  // The keys are out of order and File3 is a URL. The expected paths put one.mp3 before three.ogg,
  // so entries follow their File numbers, and the http entry adds nothing but puts list.pls among
  // the refusals.
  ASSERT_TRUE(writeBytes(at("list.pls"), "[playlist]\nFile2=three.ogg\nFile1=one.mp3\nFile3=http://x/y\n"));
  s.trackNames.append("old");
  s.trackDirs.append("/");
  const IncomingResult r = appendIncoming(
      s, {at("#2 %41 two.mp3"), at("list.pls"), at("missing.mp3"), at("one.mp3")}, Folders::Refuse);
  EXPECT_EQ(paths(s), QStringList({"/old", at("#2 %41 two.mp3"), at("one.mp3"), at("three.ogg"),
                                   at("one.mp3")}));
  // firstAdded is the index of the first new entry, 1 here because "old" already holds 0; added
  // counts every appended entry, including the repeated one.mp3.
  EXPECT_EQ(r.firstAdded, 1);
  EXPECT_EQ(r.added, 4);
  ASSERT_EQ(r.refused.size(), 2);
  EXPECT_TRUE(r.refused[0].contains("list.pls")) << r.refused[0].toStdString();
  EXPECT_TRUE(r.refused[1].contains("missing.mp3")) << r.refused[1].toStdString();
}

TEST_F(Incoming, TheCommandLineRefusesFoldersAndUnreadablePlaylists) {
  make({"f/a.mp3"});
  // A folder with a playlist's name is refused, not expanded. With Folders::Refuse the real folder
  // f is refused too, so nothing is added and firstAdded stays -1.
  ASSERT_TRUE(QDir().mkpath(at("d.m3u")));  // a folder with a playlist's name
  const IncomingResult r = appendIncoming(s, {at("f"), at("d.m3u"), at("none.m3u")}, Folders::Refuse);
  EXPECT_EQ(s.trackNames.size(), 0);
  EXPECT_EQ(r.firstAdded, -1);
  EXPECT_EQ(r.refused.size(), 3);
}

TEST_F(Incoming, StopsAtTheLimitOfEntries) {
  make({"f/a.mp3", "f/b.mp3", "f/c.mp3"});
  // This leaves room for two entries, but the folder's three files and the extra file ask for
  // four. So only two go in, full is set, and both lists stop at kMaxEntries together.
  for (int i = 0; i < kMaxEntries - 2; ++i) ASSERT_TRUE(addTrack(s, "x", "/"));
  const IncomingResult r = appendIncoming(s, {at("f"), at("f/a.mp3")}, Folders::Expand);
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(s.trackNames.size(), kMaxEntries);
  EXPECT_EQ(s.trackDirs.size(), kMaxEntries);
}

TEST(IncomingPaths, ArgumentsAndUrls) {
  TempDir wd(true);
  // Relative arguments are expected to resolve against this directory, read after wd is made.
  const QString cwd = QDir::currentPath();
  struct Case {
    const char* argument;
    std::optional<QString> path;
  } cases[] = {
      {"song.mp3", cwd + "/song.mp3"},
      {"./a/../b #1.mp3", cwd + "/b #1.mp3"},
      {"/m/x.mp3", QString("/m/x.mp3")},
      {"file:///m/a%20b%23c%25d.mp3", QString("/m/a b#c%d.mp3")},
      {"file://localhost/m/x.mp3", QString("/m/x.mp3")},
      {"file://otherhost/m/x.mp3", std::nullopt},
      {"http://example.org/x.mp3", std::nullopt},
      {"sftp://host/x.mp3", std::nullopt},
      {"", std::nullopt},
  };
  // Relative arguments are made absolute and normalised, so "./a/../b #1.mp3" becomes cwd/b
  // #1.mp3. File URLs are percent-decoded, and only an empty host or localhost is accepted. Other
  // hosts, other schemes and the empty string give no path.
  for (const Case& c : cases) {
    EXPECT_EQ(localPathOfArgument(QString::fromUtf8(c.argument)), c.path) << c.argument;
  }
  // A path holding '#' and '%' comes back unchanged through fromLocalFile, while a non-file URL
  // and an empty URL give no path.
  EXPECT_EQ(localPathOfUrl(QUrl::fromLocalFile("/m/#1 100%.mp3")), QString("/m/#1 100%.mp3"));
  EXPECT_EQ(localPathOfUrl(QUrl("https://example.org/a.mp3")), std::nullopt);
  EXPECT_EQ(localPathOfUrl(QUrl()), std::nullopt);
}

}  // namespace
}  // namespace tunorama
