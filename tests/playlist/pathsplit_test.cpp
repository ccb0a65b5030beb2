// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/pathsplit.h"

#include <gtest/gtest.h>

namespace tunorama {
namespace {

// The cut falls after the last '/', so dir keeps its separator and dir + name always rebuilds the
// line, as the last check in the loop confirms.
TEST(PathSplit, CutsAtTheLastSeparator) {
  struct Case {
    QString line, name, dir;
  };
  const Case cases[] = {
      {"/A/B/c.mp3", "c.mp3", "/A/B/"},
      {"/A/B/", "", "/A/B/"},          // ends in the separator: empty name
      {"/", "", "/"},
      {"//song.mp3", "song.mp3", "//"},  // a root directory is stored doubled
      {"/m/back\\slash.mp3", "back\\slash.mp3", "/m/"},  // a backslash is ordinary
      {"/m/with space é.mp3", "with space é.mp3", "/m/"},
      {"rel/a.mp3", "a.mp3", "rel/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const auto parts = splitPath(c.line);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->name, c.name);
    EXPECT_EQ(parts->dir, c.dir);
    EXPECT_EQ(parts->dir + parts->name, c.line);
  }
}

TEST(PathSplit, LineWithoutSeparatorAppendsNothing) {
  MainWindowState s;
  // Without a '/' there is nothing to split, because a backslash does not count, so splitfile
  // appends to neither list.
  for (const QString& line : {QString(), QStringLiteral("a.mp3"), QStringLiteral("C:\\x.mp3")}) {
    EXPECT_FALSE(splitPath(line));
    EXPECT_FALSE(splitfile(s, line));
  }
  EXPECT_EQ(s.trackNames.size(), 0);
  EXPECT_EQ(s.trackDirs.size(), 0);

  // A line with a separator appends its name and its directory to the two lists in step.
  ASSERT_TRUE(splitfile(s, QStringLiteral("/m/a.mp3")));
  EXPECT_EQ(s.trackNames.items(), QStringList{"a.mp3"});
  EXPECT_EQ(s.trackDirs.items(), QStringList{"/m/"});
}

}  // namespace
}  // namespace tunorama
