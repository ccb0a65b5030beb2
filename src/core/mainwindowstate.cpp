#include "core/mainwindowstate.h"

namespace tunorama {

std::optional<QString> MainWindowState::trackPath(int i) const {
  if (!trackNames.has(i) || !trackDirs.has(i)) return std::nullopt;
  return trackDirs.at(i) + trackNames.at(i);
}

QString MainWindowState::selectedTrackText() const {
  return trackNames.value(selectedTrack).value_or(QString());
}

}  // namespace tunorama
