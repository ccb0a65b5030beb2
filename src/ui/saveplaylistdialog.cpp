// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/saveplaylistdialog.h"

#include "core/services.h"
#include "core/typedpath.h"
#include "playlist/playlistfile.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/layoutunits.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

SavePlaylistDialog::SavePlaylistDialog(MainWindowState& state, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Save"), QRect(2730, 1425, 3660, 3900),
                     QRect(0, 0, 1695, 3240), QRect(1710, 0, 1950, 3210), QStringLiteral("*.ply")),
      state_(state),
      prompt_(prompt),
      nameBox_(new QLineEdit(QStringLiteral("default.ply"), this)),
      saveButton_(new QPushButton(QStringLiteral("Save"), this)) {
  nameBox_->setObjectName(QLatin1String(dialogControl::kNameBox));
  saveButton_->setObjectName(QLatin1String(dialogControl::kSaveButton));

  nameBox_->setGeometry(unitRect(1770, 3330, 1725, 315));
  saveButton_->setGeometry(unitRect(60, 3300, 1575, 435));

  // The list's fileClicked text is copied into the name box, so a click on an existing file makes
  // Save write over that file.
  connect(fileList_, &FileList::fileClicked, nameBox_, &QLineEdit::setText);
  connect(saveButton_, &QPushButton::clicked, this, &SavePlaylistDialog::savePlaylistNow);

  // The Tab key moves from the directory list to the file list, then to the Save button, then to
  // the name box.
  setTabChain({dirList_, fileList_, saveButton_, nameBox_});
  fitCaptions(this);
}

void SavePlaylistDialog::savePlaylistNow() {
  // The save target is built from typedLocation's dir and name, not from directory() and the box
  // text directly.
  const TypedLocation typed = typedLocation(directory(), nameBox_->text());
  const PlaylistLocation at{typed.dir, typed.name};
  const PlaylistSaveResult result = savePlaylist(state_, at);
  // A message box appears only when saveReport returns text. An empty optional means there is
  // nothing to tell.
  if (const auto text = saveReport(result, at)) prompt_.inform(kAppTitle, *text);
  // When the result says not to close, the dialog stays open with the same directory and name, so
  // the user can change either and try again.
  if (result.closeDialog()) close();
}

}  // namespace tunorama
