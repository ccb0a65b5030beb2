/*
 * Builds the Load dialog. Choosing a file in the list records its name, and changing directory
 * forgets it. The Load Playlist button loads the recorded name from the current directory into the
 * shared state, reports the outcome through the prompt and closes when the result says so.
 */
#include "ui/form3.h"

#include "core/services.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistformats.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QPushButton>

namespace tunorama {

Form3::Form3(MainWindowState& state, Prompt& prompt, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Load"), QRect(2700, 1410, 3795, 3825),
                     QRect(30, 30, 1695, 3240), QRect(1740, 30, 1950, 3210), kPlaylistPatterns),
      state_(state),
      prompt_(prompt),
      command1_(new QPushButton(QStringLiteral("Load Playlist"), this)) {
  command1_->setObjectName(QStringLiteral("Command1"));

  command1_->setGeometry(unitRect(60, 3330, 3705, 435));

  // A name picked in one directory must not be loaded from another.
  connect(dir1_, &DirList::directoryChanged, this, [this] { fileName_.clear(); });
  connect(file1_, &FileList::fileClicked, this, [this](const QString& name) { fileName_ = name; });
  connect(command1_, &QPushButton::clicked, this, &Form3::loadPlaylistNow);

  setTabChain({file1_, dir1_, command1_});
  fitCaptions(this);
}

void Form3::setFileName(const QString& name) {
  fileName_ = name;
  // The name is kept even when the list does not show it.
  file1_->setCurrentName(name);
}

bool Form3::loadPlaylistNow() {
  const PlaylistLocation at{directory(), fileName_};
  const PlaylistLoadResult result = loadPlaylist(state_, at);
  // Some results bring no message, and then nothing is shown.
  if (const auto text = loadReport(result, at)) prompt_.inform(kAppTitle, *text);
  if (result.closeDialog()) close();
  return result.status == PlaylistLoadStatus::Loaded;
}

}  // namespace tunorama
