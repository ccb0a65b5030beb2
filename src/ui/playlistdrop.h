#pragma once
// Files dragged from the file manager onto the playlist: local files,
// folders and playlist files are taken (see playlist/incoming.h); a drag that
// carries anything but local files is refused as it enters.
#include <QObject>

namespace tunorama {

struct MainWindowState;
class Prompt;

class PlaylistDropTarget : public QObject {
  Q_OBJECT
 public:
  // Watches `view` (the playlist's viewport) for drags.
  PlaylistDropTarget(QWidget* view, MainWindowState& state, Prompt& prompt);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindowState& state_;
  Prompt& prompt_;
};

}  // namespace tunorama
