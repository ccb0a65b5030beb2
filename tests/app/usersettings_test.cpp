// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/usersettings.h"

#include "core/mainwindowstate.h"
#include "support/testutil.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// The option lives in the desktop's settings, here a scratch directory in
// place of the user's own configuration.
TEST(UserSettings, TheLrcOptionIsOnAtFirstAndRememberedBetweenRuns) {
  TempDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  const QString file = config.file("tunorama/tunorama.conf");
  {
    MainWindowState s;
    followUserSettings(s);
    EXPECT_TRUE(s.lrcBesideSongs);
    s.lrcBesideSongs = false;
  }
  EXPECT_TRUE(readBytes(file).value_or("").contains("lrcBesideSongs=false"));
  {
    MainWindowState s;
    followUserSettings(s);
    EXPECT_FALSE(s.lrcBesideSongs);
    s.lrcBesideSongs = true;
  }
  EXPECT_TRUE(readBytes(file).value_or("").contains("lrcBesideSongs=true"));
  MainWindowState s;
  followUserSettings(s);
  EXPECT_TRUE(s.lrcBesideSongs);
}

}  // namespace
