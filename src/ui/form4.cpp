/*
 * Builds the Save dialog. Clicking or moving to a file copies its name into the name box. The Save
 * button turns the browsed directory and that text into the place to write, saves the shared state
 * there, reports through the prompt and closes when the result asks for it.
 */
#include "ui/form4.h"

#include "core/services.h"
#include "core/typedpath.h"
#include "playlist/playlistfile.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

Form4::Form4(MainWindowState& state, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Save"), QRect(2730, 1425, 3660, 3900),
                     QRect(0, 0, 1695, 3240), QRect(1710, 0, 1950, 3210), QStringLiteral("*.ply")),
      state_(state),
      prompt_(prompt),
      text1_(new QLineEdit(QStringLiteral("default.ply"), this)),
      command1_(new QPushButton(QStringLiteral("Save"), this)) {
  text1_->setObjectName(QStringLiteral("Text1"));
  command1_->setObjectName(QStringLiteral("Command1"));

  text1_->setGeometry(unitRect(1770, 3330, 1725, 315));
  command1_->setGeometry(unitRect(60, 3300, 1575, 435));

  // The name box starts as default.ply and is overwritten by each file the user picks in the list.
  connect(file1_, &FileList::fileClicked, text1_, &QLineEdit::setText);
  connect(command1_, &QPushButton::clicked, this, &Form4::savePlaylistNow);

  setTabChain({dir1_, file1_, command1_, text1_});
  fitCaptions(this);
}

void Form4::savePlaylistNow() {
  const TypedLocation typed = typedLocation(directory(), text1_->text());
  const PlaylistLocation at{typed.dir, typed.name};
  const PlaylistSaveResult result = savePlaylist(state_, at);
  if (const auto text = saveReport(result, at)) prompt_.inform(kAppTitle, *text);
  if (result.closeDialog()) close();
}

}  // namespace tunorama
