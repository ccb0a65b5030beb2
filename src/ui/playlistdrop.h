// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dragged from the file manager onto the playlist: local files,
// folders and playlist files are taken (see app/droppedfiles.h); a drag that
// carries anything but local files is refused as it enters, and so is every
// drag while the folders of an earlier drop are read. Escape in the window
// stops that reading.
#include <QObject>

class QShortcut;

namespace tunorama {

struct MainWindowState;
class Prompt;
class DroppedFiles;

class PlaylistDropTarget : public QObject {
  Q_OBJECT
 public:
  // Watches `view` (the playlist's viewport) for drags. What a drop left out
  // goes to the player message line, not to a box.
  PlaylistDropTarget(QWidget* view, MainWindowState& state, Prompt&);

  DroppedFiles& dropped() const { return *dropped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DroppedFiles* dropped_;
  QShortcut* stop_;
};

}  // namespace tunorama
