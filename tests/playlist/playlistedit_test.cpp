// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistedit.h"

#include "support/testutil.h"

#include <gtest/gtest.h>

namespace tunorama {
namespace {

// A state with entries A, B, Z (dirs /a/, /b/, /z/) whose selection handler
// records the selection and the names it saw each time it ran.
class PlaylistEditTest : public ::testing::Test {
 protected:
  // On each change of selectedTrack the handler records the new index and a copy of the names at
  // that moment, so tests can see both that the handler ran and what the list held when it did.
  void SetUp() override {
    state.selectedTrack.subscribe([this] {
      selections.push_back(state.selectedTrack);
      namesAtSelection.push_back(state.trackNames.items());
    });
  }
  void fill(const QStringList& names) {
    // Each entry's directory is derived from its name, so "B" gets "/b/", and dirsFor can rebuild
    // the expected directories after any reordering.
    for (const QString& n : names) addTrack(state, n, QLatin1Char('/') + n.toLower() + QLatin1Char('/'));
  }
  QStringList dirsFor(const QStringList& names) const {
    QStringList out;
    for (const QString& n : names) out << QLatin1Char('/') + n.toLower() + QLatin1Char('/');
    return out;
  }

  MainWindowState state;
  std::vector<int> selections;
  std::vector<QStringList> namesAtSelection;
};

TEST_F(PlaylistEditTest, MoveSequenceSwapsBothListsAndFollowsTheEntry) {
  fill({"A", "B", "Z"});
  // Z starts selected; clearing the records afterwards drops the notification caused by this
  // setup.
  ASSERT_TRUE(state.selectedTrack.set(2));
  selections.clear();
  namesAtSelection.clear();

  struct Step {
    void (*op)(MainWindowState&);
    QStringList names;
    int selected;
  };
  // Z at index 2 moves up to 1 and then 0, and a third Up on the first entry does nothing. Down
  // then takes it back to 2, and a further Down on the last entry does nothing.
  const Step steps[] = {
      {moveTrackUp, {"A", "Z", "B"}, 1},
      {moveTrackUp, {"Z", "A", "B"}, 0},
      {moveTrackUp, {"Z", "A", "B"}, 0},  // first entry: nothing happens
      {moveTrackDown, {"A", "Z", "B"}, 1},
      {moveTrackDown, {"A", "B", "Z"}, 2},
      {moveTrackDown, {"A", "B", "Z"}, 2},  // last entry: nothing happens
  };
  std::vector<int> expectedSelections;
  for (size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE(k);
    const int before = state.selectedTrack;
    steps[k].op(state);
    EXPECT_EQ(state.trackNames.items(), steps[k].names);
    EXPECT_EQ(state.trackDirs.items(), dirsFor(steps[k].names));
    EXPECT_EQ(state.selectedTrack.get(), steps[k].selected);
    // The handler should fire only when the index changes, so the moves that do nothing add no
    // record.
    if (steps[k].selected != before) expectedSelections.push_back(steps[k].selected);
    EXPECT_EQ(selections, expectedSelections);
  }
  // The handler ran after both lists were swapped, as if the user had clicked
  // the moved entry at its new place.
  ASSERT_FALSE(namesAtSelection.empty());
  // The first record was taken during the first move, and it already shows both Z and B in their
  // new places, so the swap finished before the handler ran.
  EXPECT_EQ(namesAtSelection.front(), (QStringList{"A", "Z", "B"}));
}

TEST_F(PlaylistEditTest, MoveWritesNeighbourFirstThenSelectedNamesBeforeDirs) {
  fill({"A", "B"});
  ASSERT_TRUE(state.selectedTrack.set(1));
  QStringList log;
  state.trackNames.subscribe([&] { log << "names " + state.trackNames.items().join(','); });
  state.trackDirs.subscribe([&] { log << "dirs " + state.trackDirs.items().join(','); });
  state.autoPlay.subscribe([&] { log << "autoPlay off"; });
  state.selectedTrack.subscribe([&] { log << "select " + QString::number(state.selectedTrack); });
  // AutoPlay is switched on before the log is cleared, so switching it off during the move shows
  // up as its own event.
  state.autoPlay = true;
  log.clear();

  moveTrackUp(state);
  // AutoPlay goes off first. Then the neighbour's slot receives the selected entry, names before
  // dirs, which leaves the brief "B,B" state. Then the old slot receives the neighbour, and only
  // after that does the selection move to 0.
  EXPECT_EQ(log, (QStringList{"autoPlay off", "names B,B", "dirs /b/,/b/", "names B,A",
                              "dirs /b/,/a/", "select 0"}));
}

TEST_F(PlaylistEditTest, MoveThatCannotHappenChangesNothingNotEvenAutoPlay) {
  struct Case {
    const char* what;
    QStringList names;
    int selected;
    void (*op)(MainWindowState&);
  };
  const Case cases[] = {
      {"up, first entry", {"A", "B"}, 0, moveTrackUp},
      {"down, last entry", {"A", "B"}, 1, moveTrackDown},
      {"down, only entry", {"A"}, 0, moveTrackDown},
      {"up, nothing selected", {"A", "B"}, -1, moveTrackUp},
      {"down, nothing selected", {"A", "B"}, -1, moveTrackDown},
      {"down, empty playlist", {}, -1, moveTrackDown},
      {"up, empty playlist", {}, -1, moveTrackUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowState s;
    int events = 0;
    s.selectedTrack.subscribe([&] { ++events; });
    for (const QString& n : c.names) addTrack(s, n, "/d/" + n + "/");
    // Setting -1 must succeed too, because -1 is the value the nothing-selected cases start from.
    ASSERT_TRUE(s.selectedTrack.set(c.selected));
    events = 0;
    s.autoPlay = true;
    // The revisions show whether either list was written at all, so unchanged numbers prove that
    // neither list was touched.
    const quint64 revNames = s.trackNames.revision(), revDirs = s.trackDirs.revision();

    c.op(s);
    // AutoPlay stays on: a move that cannot happen does not switch it off, unlike a real move.
    EXPECT_TRUE(s.autoPlay.get());
    EXPECT_EQ(s.selectedTrack.get(), c.selected);
    EXPECT_EQ(s.trackNames.items(), c.names);
    EXPECT_EQ(s.trackNames.revision(), revNames);
    EXPECT_EQ(s.trackDirs.revision(), revDirs);
    EXPECT_EQ(events, 0);
  }
}

TEST_F(PlaylistEditTest, RemoveTakesTheSelectedEntryAndLeavesCurrentTrack) {
  struct Case {
    const char* what;
    QStringList names;
    int selected;
    QStringList after;
  };
  const Case cases[] = {
      {"middle entry", {"A", "B", "Z"}, 1, {"A", "Z"}},
      {"last entry", {"A", "B", "Z"}, 2, {"A", "B"}},
      {"only entry", {"A"}, 0, {}},
      {"nothing selected", {"A", "B"}, -1, {"A", "B"}},
      {"empty playlist", {}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowState s;
    int events = 0;
    for (const QString& n : c.names) addTrack(s, n, "/d/" + n + "/");
    ASSERT_TRUE(s.selectedTrack.set(c.selected));
    // Subscribed only after the setup selection, so only a change made by removeTrack would be
    // counted.
    s.selectedTrack.subscribe([&] { ++events; });
    // currentTrack is left at 1, so after removing entry 1 it names the entry that followed, and
    // after removing the last or only entry it points past the end.
    s.currentTrack = 1;

    removeTrack(s);
    EXPECT_EQ(s.trackNames.items(), c.after);
    QStringList dirs;
    for (const QString& n : c.after) dirs << "/d/" + n + "/";
    EXPECT_EQ(s.trackDirs.items(), dirs);
    // The selection always ends at -1, yet no handler runs, so removeTrack clears it without
    // notifying.
    EXPECT_EQ(s.selectedTrack.get(), -1);
    EXPECT_EQ(s.currentTrack, 1);  // now the entry that followed, or past the end
    EXPECT_EQ(events, 0);
  }
}

TEST_F(PlaylistEditTest, NewAsksAndClearsOnlyOnYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    MainWindowState s;
    int events = 0;
    s.selectedTrack.subscribe([&] { ++events; });
    addTrack(s, "a.mp3", "/m/");
    addTrack(s, "b.mp3", "/m/");
    ASSERT_TRUE(s.selectedTrack.set(1));
    events = 0;
    s.currentTrack = 5;
    s.windowTitle = QStringLiteral("Tunorama - x.ply");
    s.lastPlaylistFile = QStringLiteral("x.ply");
    s.cueFrames.append(QStringLiteral("3"));
    test::FakePrompt prompt;
    prompt.answer = yes;

    // The question is asked whatever the answer. A Yes empties both lists and clears the selection
    // without notifying, while currentTrack, the window title, the last playlist file and the cue
    // lists are all kept.
    newPlaylist(s, prompt);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(prompt.lastTitle, QStringLiteral("Tunorama"));
    EXPECT_EQ(prompt.lastText,
              QStringLiteral("Are you sure? This will remove every song from the playlist!"));
    EXPECT_EQ(s.trackNames.size(), yes ? 0 : 2);
    EXPECT_EQ(s.trackDirs.size(), yes ? 0 : 2);
    EXPECT_EQ(s.selectedTrack.get(), yes ? -1 : 1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(s.currentTrack, 5);
    EXPECT_EQ(s.windowTitle.get(), QStringLiteral("Tunorama - x.ply"));
    EXPECT_EQ(s.lastPlaylistFile, QStringLiteral("x.ply"));
    EXPECT_EQ(s.cueFrames.size(), 1);

    // Later additions start a fresh list but do not reset currentTrack.
    for (int k = 0; k < 3; ++k) addTrack(s, "n.mp3", "/m/");
    // currentTrack stays at 5 with only three entries, so after New it can point past the end.
    EXPECT_EQ(s.currentTrack, 5);
  }
}

TEST_F(PlaylistEditTest, NewOnAnEmptyPlaylistStillAsks) {
  test::FakePrompt prompt;
  // The question is asked even with nothing to remove, and both lists are empty afterwards either
  // way.
  newPlaylist(state, prompt);
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(state.trackNames.size(), 0);
  EXPECT_EQ(state.trackDirs.size(), 0);
}

TEST_F(PlaylistEditTest, AddKeepsTextsDuplicatesAndSelectionAsGiven) {
  // Entries are stored exactly as given: a duplicate, an empty name and a directory without a
  // separator are all accepted, and neither the selection nor currentTrack changes.
  ASSERT_TRUE(addTrack(state, "a.mp3", "/m/"));
  ASSERT_TRUE(state.selectedTrack.set(0));
  selections.clear();
  state.currentTrack = 4;
  ASSERT_TRUE(addTrack(state, "a.mp3", "/m/"));
  ASSERT_TRUE(addTrack(state, "", "no-separator"));
  EXPECT_EQ(state.trackNames.items(), (QStringList{"a.mp3", "a.mp3", ""}));
  EXPECT_EQ(state.trackDirs.items(), (QStringList{"/m/", "/m/", "no-separator"}));
  EXPECT_EQ(state.selectedTrack.get(), 0);
  EXPECT_EQ(state.currentTrack, 4);
  EXPECT_TRUE(selections.empty());
}

TEST_F(PlaylistEditTest, AddStopsAtTheLargestAddressablePlaylist) {
  QStringList names, dirs;
  for (int i = 0; i < kMaxEntries - 1; ++i) {
    names << QStringLiteral("x");
    dirs << QStringLiteral("/");
  }
  // Both lists are filled at once to one short of the limit. The next addTrack takes the last
  // slot, and one more returns false, leaving both lists at exactly kMaxEntries.
  state.trackNames.assign(names);
  state.trackDirs.assign(dirs);
  EXPECT_TRUE(addTrack(state, "last.mp3", "/m/"));
  EXPECT_FALSE(addTrack(state, "over.mp3", "/m/"));
  EXPECT_EQ(state.trackNames.size(), kMaxEntries);
  EXPECT_EQ(state.trackDirs.size(), kMaxEntries);
  EXPECT_EQ(state.trackNames.at(kMaxEntries - 1), QStringLiteral("last.mp3"));
}

// The Add button of Add Files: the selected names in the order given (the
// list's order), each with the directory and one separator after it.
TEST_F(PlaylistEditTest, AddSelectedFilesJoinsDirectoryAndNameInOrder) {
  const struct {
    const char* what;
    QString dir;
    QStringList names;
    QStringList dirs;  // expected
  } cases[] = {
      {"a directory", "/m/x", {"c.mp3", "a.mp3"}, {"/m/x/", "/m/x/"}},
      {"the root directory doubles its separator", "/", {"a.mp3"}, {"//"}},
      {"nothing selected", "/m", {}, {}},
      {"the same file twice", "/m", {"a.mp3", "a.mp3"}, {"/m/", "/m/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowState s;
    addTrack(s, "old.mp3", "/o/");
    // The return value is the number of entries added. Each directory gets one '/' appended, so
    // "/" becomes "//", the same doubled root that splitPath produces.
    EXPECT_EQ(addSelectedFiles(s, c.dir, c.names), c.names.size());
    EXPECT_EQ(s.trackNames.items(), QStringList{"old.mp3"} + c.names);
    EXPECT_EQ(s.trackDirs.items(), QStringList{"/o/"} + c.dirs);
    EXPECT_EQ(s.selectedTrack.get(), -1);
    // A fresh state has currentTrack 0 and no selection, and adding files changes neither.
    EXPECT_EQ(s.currentTrack, 0);
  }
  MainWindowState full;
  for (int i = 0; i < kMaxEntries - 1; ++i) addTrack(full, "x", "/");
  // With one free slot only the first name goes in, and the return value of 1 reports the
  // shortfall.
  EXPECT_EQ(addSelectedFiles(full, "/m", {"a.mp3", "b.mp3"}), 1);
  EXPECT_EQ(full.trackNames.at(kMaxEntries - 1), "a.mp3");
}

TEST_F(PlaylistEditTest, ClrbeatResetsOnlyCurrentTrack) {
  fill({"A", "B"});
  ASSERT_TRUE(state.selectedTrack.set(1));
  state.currentTrack = 7;
  // clrbeat sets currentTrack to 0 and leaves the selection and both lists as they were.
  clrbeat(state);
  EXPECT_EQ(state.currentTrack, 0);
  EXPECT_EQ(state.selectedTrack.get(), 1);
  EXPECT_EQ(state.trackNames.size(), 2);
}

}  // namespace
}  // namespace tunorama
