// SPDX-License-Identifier: GPL-3.0-or-later
// Playlist loading with path splitting: every non-empty line becomes exactly
// one entry whose directory and name join back to the line (made absolute),
// and a save followed by a load gives the same playlist back.
#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "fuzzsupport.h"
#include "playlist/pathsplit.h"
#include "playlist/playlistfile.h"

#include <QStringList>

using namespace tunorama;
using namespace tunorama::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = writeInput(QStringLiteral("list.ply"), data, size);
  const QString dir = scratchDir();

  QStringList expected;  // the full path of every entry, in order
  FUZZ_CHECK(scanLines(path, [&](const QString& line) {
    if (!line.isEmpty()) expected << (line.startsWith(u'/') ? line : dir + u'/' + line);
    return true;
  }, kPlaylistLineLimit));

  MainWindowState state;
  const PlaylistLoadResult loaded = loadPlaylist(state, {dir, QStringLiteral("list.ply")});
  const int n = std::min<int>(int(expected.size()), kMaxEntries);
  FUZZ_CHECK(loaded.entries == n);
  FUZZ_CHECK(state.trackNames.size() == n && state.trackDirs.size() == n);
  FUZZ_CHECK((loaded.status == PlaylistLoadStatus::PlaylistFull) == (expected.size() > kMaxEntries));
  for (int i = 0; i < n; ++i) {
    const QString& name = state.trackNames.at(i);
    const QString& d = state.trackDirs.at(i);
    FUZZ_CHECK(!name.contains(u'/') && d.startsWith(u'/') && d.endsWith(u'/'), d + name);
    FUZZ_CHECK(state.trackPath(i) == expected.at(i), expected.at(i));
    // Splitting the stored path gives the entry back, and splitfile appends it.
    const auto parts = splitPath(expected.at(i));
    FUZZ_CHECK(parts && parts->name == name && parts->dir == d, expected.at(i));
  }

  if (n > 0) {
    const PlaylistSaveResult saved = savePlaylist(state, {dir, QStringLiteral("saved.ply")});
    FUZZ_CHECK(saved.status == PlaylistSaveStatus::Saved && saved.skipped == 0);
    MainWindowState again;
    const PlaylistLoadResult reloaded = loadPlaylist(again, {dir, QStringLiteral("saved.ply")});
    FUZZ_CHECK(reloaded.status == PlaylistLoadStatus::Loaded && reloaded.entries == n);
    FUZZ_CHECK(again.trackNames.items() == state.trackNames.items());
    FUZZ_CHECK(again.trackDirs.items() == state.trackDirs.items());
    FUZZ_CHECK(splitfile(again, expected.first()) == (n < kMaxEntries));
  }
  FUZZ_CHECK(!FileChannel::busy());
  return 0;
}
