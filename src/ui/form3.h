#pragma once
// Load: pick a playlist file and replace the playlist with it. A failed load
// leaves the dialog open so that another file can be picked.
#include "ui/browsingdialog.h"

class QPushButton;

namespace tunorama {

struct MainWindowState;

class Form3 : public BrowsingDialog {
  Q_OBJECT

 public:
  explicit Form3(MainWindowState& state, QWidget* parent = nullptr);

  // The name the load uses. Clicking a file sets it; start-up sets the name
  // stored by the last run, which need not be listed (a name without
  // ".ply"). Empty until either happens.
  void setFileName(const QString& name);
  QString fileName() const { return fileName_; }

  // The Load Playlist button (start-up's fredtemp): loads directory() and
  // fileName(), closes the dialog when the load is complete and returns
  // whether it was.
  bool loadPlaylistNow();

  QPushButton* loadButton() const { return command1_; }

 private:
  MainWindowState& state_;
  QPushButton* command1_;
  QString fileName_;
};

}  // namespace tunorama
