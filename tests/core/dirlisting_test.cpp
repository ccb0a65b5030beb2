// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dirlisting.h"

#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

// Readable failure output for names and lists.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tunorama;
using tunorama::test::TempDir;
using tunorama::test::writeBytes;

namespace {

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(DirListing, PatternMatching) {
  const MatchCase cases[] = {
      {"song.mp3", "*.mp3", true},
      {"SONG.MP3", "*.mp3", true},  // users type lower case for upper-case names
      {"Song.Mp3", "*.MP3", true},
      {"song.mp3.txt", "*.mp3", false},
      {"song.mp", "*.mp3", false},
      {".mp3", "*.mp3", true},  // '*' also stands for no characters
      {"a.mpeg", "*.mpg", false},
      {"README", "*.*", true},  // every file, also without a dot
      {"a.b.c", "*.*", true},
      {"README", "*", true},
      {"track10.wav", "track?.wav", false},
      {"track1.wav", "track?.wav", true},
      {"abcabcabd", "*abc*abd", true},  // needs backtracking past the first "abc"
      {"abcabcabe", "*abc*abd", false},
      {"[x].mp3", "[x].mp3", true},  // brackets are plain characters
      {"x.mp3", "[x].mp3", false},
      {"song.mp3", "song.mp3", true},
      {"song.mp3", "", false},
      {"", "*", true},
      {"straße.txt", "STRASSE.TXT", false},  // one character stands for one, folding never widens
      {"ÄRGER.txt", "ärger.*", true},
      // Several patterns separated by ';': a name matching any of them.
      {"a.mp3", "*.mp3;*.wav", true},
      {"a.wav", "*.mp3;*.wav", true},
      {"a.mid", "*.mp3;*.wav", false},
      {"a.wav", "*.mp3; *.wav ", true},  // blanks around a pattern are left out
      {"a.wav", "*.mp3;", false},         // an empty pattern matches nothing
      {"README", "*.mp3;*.*", true},
      {"a;b.mp3", "a;b.mp3", false},      // ';' always separates
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(matchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
        << c.name << " against " << c.pattern;
  }
}

TEST(DirListing, PatternAcceptance) {
  EXPECT_TRUE(patternAccepted(QString()));
  EXPECT_TRUE(patternAccepted(QStringLiteral("*.mp3")));
  EXPECT_TRUE(patternAccepted(QStringLiteral("*")));
  EXPECT_FALSE(patternAccepted(QStringLiteral("music/*.mp3")));
  EXPECT_FALSE(patternAccepted(QStringLiteral("/")));
}

class DirListingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"track10.mp3", "track2.mp3", "Track1.MP3", "track1.mp3", "b.txt",
                             "A.txt", ".hidden.mp3", "noext"}) {
      ASSERT_TRUE(writeBytes(dir.file(QString::fromUtf8(name)), "x"));
    }
    for (const char* name : {"disc10", "disc9", ".cache", "Alpha", "folder.mp3"}) {
      ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(name)));
    }
  }
  TempDir dir;
};

TEST_F(DirListingFiles, FilesMatchingSortedForPeopleWithoutHiddenOrDirectories) {
  // "folder.mp3" is a directory and ".hidden.mp3" hidden: neither is listed.
  // The two track1 names differ only in case; their order must not depend
  // on the order the directory returns them in.
  EXPECT_EQ(listFiles(dir.path(), QStringLiteral("*.mp3")),
            (QStringList{"Track1.MP3", "track1.mp3", "track2.mp3", "track10.mp3"}));
  EXPECT_EQ(listFiles(dir.path(), QStringLiteral("*.*")),
            (QStringList{"A.txt", "b.txt", "noext", "Track1.MP3", "track1.mp3", "track2.mp3",
                         "track10.mp3"}));
}

TEST_F(DirListingFiles, EmptyOrRefusedPatternListsNothing) {
  EXPECT_TRUE(listFiles(dir.path(), QString()).isEmpty());
  EXPECT_TRUE(listFiles(dir.path(), QStringLiteral("../*")).isEmpty());
}

TEST_F(DirListingFiles, SubdirectoriesSortedWithoutHidden) {
  EXPECT_EQ(listSubdirs(dir.path()), (QStringList{"Alpha", "disc9", "disc10", "folder.mp3"}));
}

TEST_F(DirListingFiles, UnlistableDirectoryListsEmpty) {
  // A path that does not exist, and a regular file standing where a
  // directory is expected.
  for (const QString& bad : {dir.file(QStringLiteral("gone")), dir.file(QStringLiteral("b.txt"))}) {
    EXPECT_TRUE(listFiles(bad, QStringLiteral("*.*")).isEmpty()) << bad.toStdString();
    EXPECT_TRUE(listSubdirs(bad).isEmpty()) << bad.toStdString();
  }
}

TEST(DirListing, NaturalOrder) {
  QStringList names{"b10", "b9", "a", "B2", "t1000000000000000000001", "t999999999999999999999",
                    "x-1", "x_1", "10", "9"};
  sortForPeople(names);
  // Digit runs longer than any integer type still compare by value.
  EXPECT_EQ(names, (QStringList{"9", "10", "a", "B2", "b9", "b10", "t999999999999999999999",
                                "t1000000000000000000001", "x-1", "x_1"}));
}

TEST(DirListing, NaturalOrderTieBreaksAreStable) {
  QStringList a{"t1", "t01", "T1", "t001"};
  QStringList b{"t001", "T1", "t01", "t1"};
  sortForPeople(a);
  sortForPeople(b);
  EXPECT_EQ(a, b);
}

TEST(DirListing, PathChainFromRoot) {
  EXPECT_EQ(pathChain(QStringLiteral("/")), QStringList{"/"});
  EXPECT_EQ(pathChain(QStringLiteral("/home/ann/")), (QStringList{"/", "/home", "/home/ann"}));
  EXPECT_EQ(pathChain(QStringLiteral("/home//ann/../bob")), (QStringList{"/", "/home", "/home/bob"}));

  TempDir cwd(true);
  const QStringList chain = pathChain(QStringLiteral("sub"));
  EXPECT_EQ(chain.first(), QStringLiteral("/"));
  EXPECT_EQ(chain.last(), QDir::cleanPath(QDir::currentPath() + QStringLiteral("/sub")));
  EXPECT_EQ(cleanDirectory(QString()), QDir::cleanPath(QDir::currentPath()));
}

}  // namespace
