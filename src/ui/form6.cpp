/*
 * Builds the Load Text File tool dialog on top of BrowsingDialog's file and directory lists.
 * Clicking a file copies its name into the name box, and the Load button runs loadTextNow.
 * loadTextNow hands directory() and the box's current text to LyricAuthoring. On failure it tells
 * the user the typed path and a reason through the prompt, and the dialog stays open; on success
 * the dialog closes.
 */
#include "ui/form6.h"

#include "core/services.h"
#include "core/typedpath.h"
#include "karaoke/lyricauthoring.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

Form6::Form6(LyricAuthoring& lyrics, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Load Text File"), QRect(2730, 1410, 3660, 3915),
                     QRect(0, 0, 1695, 3240), QRect(1710, 0, 1950, 3210), QStringLiteral("*.txt")),
      lyrics_(lyrics),
      prompt_(prompt),
      command1_(new QPushButton(QStringLiteral("Load"), this)),
      text1_(new QLineEdit(this)) {
  command1_->setObjectName(QStringLiteral("Command1"));
  text1_->setObjectName(QStringLiteral("Text1"));

  command1_->setGeometry(unitRect(60, 3330, 1575, 435));
  text1_->setGeometry(unitRect(1770, 3330, 1725, 315));

  // Clicking a file only fills the box; the user may still edit it, and Load reads whatever the
  // box holds then.
  connect(file1_, &FileList::fileClicked, text1_, &QLineEdit::setText);
  connect(command1_, &QPushButton::clicked, this, &Form6::loadTextNow);

  setTabChain({text1_, command1_, file1_, dir1_});
  fitCaptions(this);
}

bool Form6::loadTextNow() {
  const QString name = text1_->text();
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
