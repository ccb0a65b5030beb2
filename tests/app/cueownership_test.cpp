// SPDX-License-Identifier: GPL-3.0-or-later
// Cue lists belong to the entry they were loaded for: whatever the user does
// after stamping a cue, the cue lands in that entry's files, and no other
// entry's cue files change by a single byte. Driven through the wired core
// with the recording engine and real cue files in the working directory.
#include "app/playercore.h"
#include "app/session.h"
#include "playlist/playlistedit.h"
#include "playlist/playlistfile.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// The playlist b.mp3, a.mp3, c.mp3; the cues are stamped on a.mp3, which sits
// in the middle so that it can move either way.
const QStringList kEntries = {"b.mp3", "a.mp3", "c.mp3"};
const std::map<QString, QByteArray> kCueFiles = {
    {"a.mp3.krk1", "1\r\n"},        {"a.mp3.krk2", "ay\r\n"},
    {"b.mp3.krk1", "2\r\n"},        {"b.mp3.krk2", "bee\r\n"},
    {"c.mp3.krk1", "3\r\n"},        {"c.mp3.krk2", "sea\r\n"},
    {"DEFAULT.KRK1", "0\r\n"},      {"DEFAULT.KRK2", "default\r\n"},
};
const QByteArray kStampedFrames = "1\r\n42\r\n";
const QByteArray kStampedCaptions = "ay\r\nstamped\r\n";

struct Rig : HeadlessProgram {
  TempDir wd{true};

  Rig() {
    for (const auto& [name, bytes] : kCueFiles) writeBytes(wd.file(name), bytes);
    core.cues().loadCues("DEFAULT.KRK");  // what start-up leaves in the lists
    for (const QString& name : kEntries) addTrack(s(), name, wd.slashed());
    // a.mp3 is selected first and Karaoke ticked afterwards, which has to
    // bring up a.mp3's cues.
    s().selectedTrack.set(1);
    s().karaokeMode = true;
  }
  void stamp() {
    s().frameText = "42";
    s().pendingCaption = "stamped";
    core.lyrics().addCue();
  }
  void select(const QString& name) {
    ASSERT_TRUE(s().selectedTrack.set(int(s().trackNames.items().indexOf(name))));
  }
};

struct OwnershipCase {
  const char* name;
  std::function<void(Rig&)> act;
  // The entry whose cues the lists hold afterwards; empty: not checked (the
  // program has closed).
  const char* shownAfter;
};

void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.name; }

const OwnershipCase kCases[] = {
    {"AutoPlayMovesOn",
     [](Rig& r) {
       r.s().autoPlay = true;
       r.engine.playState = PlayState::Stopped;
       r.core.tick().onPlayerNotify();
     },
     "c.mp3"},
    {"Click", [](Rig& r) { r.select("b.mp3"); }, "b.mp3"},
    {"MoveUp", [](Rig& r) { r.core.moveTrackUp(); }, "a.mp3"},
    {"MoveDown", [](Rig& r) { r.core.moveTrackDown(); }, "a.mp3"},
    {"KaraokeOffAndOnThenClick",
     [](Rig& r) {
       r.s().karaokeMode = false;
       r.s().karaokeMode = true;
       r.select("c.mp3");
     },
     "c.mp3"},
    {"KaraokeOffClickOnThenClick",
     [](Rig& r) {
       r.s().karaokeMode = false;
       r.select("b.mp3");
       r.s().karaokeMode = true;
       r.select("c.mp3");
     },
     "c.mp3"},
    {"RemoveThenClick",
     [](Rig& r) {
       r.core.removeTrack();
       r.select("c.mp3");
     },
     "c.mp3"},
    {"NewThenClick",
     [](Rig& r) {
       r.core.newPlaylist();
       addTrack(r.s(), "b.mp3", r.wd.slashed());
       r.select("b.mp3");
     },
     "b.mp3"},
    {"LoadThenClick",
     [](Rig& r) {
       writeBytes(r.wd.file("list.ply"), QFile::encodeName(r.wd.file("c.mp3")) + "\r\n");
       loadPlaylist(r.s(), {r.wd.path(), "list.ply"});
       r.select("c.mp3");
     },
     "c.mp3"},
    // Play with nothing selected opens entry currentTrack: the lists follow
    // it, so the next stamp belongs to the song being heard.
    {"RemoveThenPlay",
     [](Rig& r) {
       r.core.removeTrack();
       r.core.transport().playCurrent();
     },
     "c.mp3"},
    {"NewThenPlay",
     [](Rig& r) {
       r.core.newPlaylist();
       addTrack(r.s(), "b.mp3", r.wd.slashed());
       addTrack(r.s(), "c.mp3", r.wd.slashed());
       r.core.transport().playCurrent();
     },
     "c.mp3"},
    {"LoadThenPlay",
     [](Rig& r) {
       writeBytes(r.wd.file("list.ply"), QFile::encodeName(r.wd.file("c.mp3")) + "\r\n");
       loadPlaylist(r.s(), {r.wd.path(), "list.ply"});
       r.core.transport().playCurrent();
     },
     "c.mp3"},
    {"CloseWithKaraokeOn", [](Rig& r) { r.session.shutDown({}); }, ""},
    {"CloseWithKaraokeOff",
     [](Rig& r) {
       r.s().karaokeMode = false;
       r.session.shutDown({});
     },
     ""},
    {"Exit", [](Rig& r) { r.session.exitProgram(); }, ""},
};

class CueOwnershipTest : public ::testing::TestWithParam<std::tuple<OwnershipCase, bool>> {};

TEST_P(CueOwnershipTest, StampedCuesLandInTheirEntrysFilesAndNowhereElse) {
  const auto& [c, stamped] = GetParam();
  Rig r;
  ASSERT_EQ(r.s().cueCaptions.items(), QStringList{"ay"}) << "ticking Karaoke shows the entry's cues";
  if (stamped) r.stamp();

  c.act(r);

  for (const auto& [name, before] : kCueFiles) {
    QByteArray expected = before;
    if (stamped && name == "a.mp3.krk1") expected = kStampedFrames;
    if (stamped && name == "a.mp3.krk2") expected = kStampedCaptions;
    EXPECT_EQ(readBytes(r.wd.file(name)), expected) << name.toStdString();
  }
  // No cue file of any other name (".krk1" of "nothing selected" included).
  const QStringList written = QDir(r.wd.path()).entryList({"*.krk?", "*.KRK?"}, QDir::Files | QDir::Hidden);
  EXPECT_EQ(written.size(), int(kCueFiles.size())) << written.join(' ').toStdString();

  if (*c.shownAfter) {
    const QByteArray captions = kCueFiles.at(QString(c.shownAfter) + ".krk2");
    const QByteArray shown = captions.chopped(2);
    if (QString(c.shownAfter) == "a.mp3" && stamped) {
      EXPECT_EQ(r.s().cueCaptions.items(), (QStringList{"ay", "stamped"}));
    } else {
      EXPECT_EQ(r.s().cueCaptions.items(), QStringList{QString::fromLatin1(shown)});
    }
  }
}

// Right after start-up the lists hold the default cues and nothing is
// selected: Play opens the first entry, and a stamp made while it plays goes
// to that entry's files, never into the default ones.
TEST(CueOwnership, PlayRightAfterStartUpStampsTheSongThatPlays) {
  for (const bool karaokeFirst : {true, false}) {
    SCOPED_TRACE(karaokeFirst ? "Karaoke ticked before Play" : "Karaoke ticked while it plays");
    TempDir wd(true);
    for (const auto& [name, bytes] : kCueFiles) writeBytes(wd.file(name), bytes);
    HeadlessProgram p;
    writeBytes(wd.file("last.ply"), QFile::encodeName(wd.file("b.mp3")) + "\r\n" +
                                        QFile::encodeName(wd.file("a.mp3")) + "\r\n");
    writeBytes(wd.file("used1ce"), "7C0FFEE\r\n");
    writeBytes(wd.file("lastdir.ini"), QFile::encodeName(wd.slashed()) + "\r\n");
    writeBytes(wd.file("lastfile.ini"), "last.ply\r\n");
    p.session.startUp();
    ASSERT_EQ(p.s().cueBase, "DEFAULT.KRK");
    ASSERT_EQ(p.s().selectedTrack, -1);

    if (karaokeFirst) p.s().karaokeMode = true;
    p.core.transport().playCurrent();
    if (!karaokeFirst) p.s().karaokeMode = true;
    EXPECT_EQ(p.s().cueCaptions.items(), QStringList{"bee"});
    p.s().frameText = "42";
    p.s().pendingCaption = "stamped";
    p.core.lyrics().addCue();
    p.session.shutDown({});
    EXPECT_EQ(readBytes(wd.file("b.mp3.krk2")), "bee\r\nstamped\r\n");
    EXPECT_EQ(readBytes(wd.file("DEFAULT.KRK1")), kCueFiles.at("DEFAULT.KRK1"));
    EXPECT_EQ(readBytes(wd.file("DEFAULT.KRK2")), kCueFiles.at("DEFAULT.KRK2"));
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, CueOwnershipTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Stamped" : "_Untouched");
                         });

}  // namespace
