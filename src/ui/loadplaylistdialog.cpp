// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/loadplaylistdialog.h"

#include "core/services.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistformats.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/layoutunits.h"

#include <QPushButton>

namespace tunorama {

LoadPlaylistDialog::LoadPlaylistDialog(MainWindowState& state, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Load"), QRect(2700, 1410, 3795, 3825),
                     QRect(30, 30, 1695, 3240), QRect(1740, 30, 1950, 3210), playlistPatterns()),
      state_(state),
      prompt_(prompt),
      loadButton_(new QPushButton(QStringLiteral("Load Playlist"), this)) {
  loadButton_->setObjectName(QLatin1String(dialogControl::kLoadButton));

  loadButton_->setGeometry(unitRect(60, 3330, 3705, 435));

  // Changing directory forgets the picked name, so a load never pairs the new directory with a
  // file picked in the old one.
  connect(dirList_, &DirList::directoryChanged, this, [this] { fileName_.clear(); });
  connect(fileList_, &FileList::fileClicked, this, [this](const QString& name) { fileName_ = name; });
  connect(loadButton_, &QPushButton::clicked, this, &LoadPlaylistDialog::loadPlaylistNow);

  setTabChain({fileList_, dirList_, loadButton_});
  fitCaptions(this);
}

// The name is also selected in the file list when it is listed there; it is kept even when it is
// not.
void LoadPlaylistDialog::setFileName(const QString& name) {
  fileName_ = name;
  fileList_->setCurrentName(name);
}

bool LoadPlaylistDialog::loadPlaylistNow() {
  // The load runs on the shared window state with the directory and the name as they stand.
  const PlaylistLocation at{directory(), fileName_};
  const PlaylistLoadResult result = loadPlaylist(state_, at);
  // loadReport may give no text, and then nothing is told.
  if (const auto text = loadReport(result, at)) prompt_.inform(kAppTitle, *text);
  // Whether to close follows the result's own rule, checked apart from the status. The return
  // value is true only for Loaded.
  if (result.closeDialog()) close();
  return result.status == PlaylistLoadStatus::Loaded;
}

}  // namespace tunorama
