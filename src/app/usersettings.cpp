// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/usersettings.h"

#include "core/mainwindowstate.h"

#include <QSettings>

namespace tunorama {
namespace {

const QString kLrcKey = QStringLiteral("karaoke/lrcBesideSongs");

// Every read and every write builds a fresh object on the native user-scope store named by
// organisation and application, so no settings object is kept between calls.
struct UserSettings : QSettings {
  UserSettings()
      : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tunorama"),
                  QStringLiteral("tunorama")) {}
};

}  // namespace

void followUserSettings(MainWindowState& state) {
  state.lrcBesideSongs = UserSettings().value(kLrcKey, true).toBool();
  // The handler holds state by reference, so state must outlive its own subscription.
  state.lrcBesideSongs.subscribe([&state] {
    UserSettings settings;
    settings.setValue(kLrcKey, state.lrcBesideSongs.get());
    settings.sync();
  });
}

}  // namespace tunorama
