// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/loadlyricsdialog.h"

#include "core/services.h"
#include "core/typedpath.h"
#include "karaoke/lyricauthoring.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/layoutunits.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

LoadLyricsDialog::LoadLyricsDialog(LyricAuthoring& lyrics, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Load Text File"), QRect(2730, 1410, 3660, 3915),
                     QRect(0, 0, 1695, 3240), QRect(1710, 0, 1950, 3210), QStringLiteral("*.txt")),
      lyrics_(lyrics),
      prompt_(prompt),
      loadButton_(new QPushButton(QStringLiteral("Load"), this)),
      nameBox_(new QLineEdit(this)) {
  // The object names come from the shared control names, so code that looks controls up by name
  // finds them.
  loadButton_->setObjectName(QLatin1String(dialogControl::kLoadButton));
  nameBox_->setObjectName(QLatin1String(dialogControl::kNameBox));

  loadButton_->setGeometry(unitRect(60, 3330, 1575, 435));
  nameBox_->setGeometry(unitRect(1770, 3330, 1725, 315));

  // A click only fills the box; Load reads the box's text as it stands, edited or not.
  connect(fileList_, &FileList::fileClicked, nameBox_, &QLineEdit::setText);
  connect(loadButton_, &QPushButton::clicked, this, &LoadLyricsDialog::loadTextNow);

  // Tab starts at the name box, then the button, then the two lists.
  setTabChain({nameBox_, loadButton_, fileList_, dirList_});
  fitCaptions(this);
}

bool LoadLyricsDialog::loadTextNow() {
  const QString name = nameBox_->text();
  // On failure the message shows the path as typedPath builds it from the directory and the name.
  // The reason's second argument tells whether any name was typed, so an empty box gets its own
  // reason. False is returned, and the dialog stays open for another try.
  if (!lyrics_.loadLyricText(directory(), name)) {
    const QString path = typedPath(directory(), name);
    prompt_.inform(kAppTitle, QStringLiteral("The text file %1 could not be loaded: %2.")
                                  .arg(path, unreadableReason(path, !name.isEmpty())));
    return false;
  }
  close();
  return true;
}

}  // namespace tunorama
