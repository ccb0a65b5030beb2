// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/addfilesdialog.h"

#include "playlist/mediafiles.h"
#include "playlist/playlistedit.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/layoutunits.h"

#include <QComboBox>
#include <QPushButton>

namespace tunorama {

// The caption of the last choice in the pattern box; it is not a file pattern itself, and
// applyPattern swaps it for folderMediaPattern.
const QString AddFilesDialog::kAllMedia = QStringLiteral("All media files");

const QStringList& AddFilesDialog::patterns() {
  // Built once, on the first call. The list always holds at least "*.*" and kAllMedia, so first()
  // in the constructor has an entry: the first media pattern, or "*.*" when mediaFilePatterns is
  // empty.
  static const QStringList list =
      mediaFilePatterns() + QStringList{QStringLiteral("*.*")} + laterMediaFilePatterns() + QStringList{kAllMedia};
  return list;
}

void AddFilesDialog::applyPattern(const QString& text) {
  // Any other text, chosen or typed, goes to the file list unchanged.
  fileList_->setPattern(text == kAllMedia ? folderMediaPattern() : text);
}

// The three rectangles are in layout units: the client area, the directory list and the file list.
// The starting pattern is entry 0, the same entry that setCurrentIndex(0) selects below, so the
// box and the file list agree from the start.
AddFilesDialog::AddFilesDialog(MainWindowState& state, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Add Files"), QRect(2700, 1395, 3735, 3825),
                     QRect(30, 480, 1695, 3240), QRect(1770, 480, 1950, 3210), patterns().first()),
      state_(state),
      patternBox_(new QComboBox(this)),
      addButton_(new QPushButton(QStringLiteral("Add"), this)),
      doneButton_(new QPushButton(QStringLiteral("Done"), this)) {
  patternBox_->setObjectName(QLatin1String(dialogControl::kPatternBox));
  addButton_->setObjectName(QLatin1String(dialogControl::kAddButton));
  doneButton_->setObjectName(QLatin1String(dialogControl::kDoneButton));

  patternBox_->setGeometry(unitRect(30, 120, 1245, 315));
  addButton_->setGeometry(unitRect(1770, 90, 825, 375));
  doneButton_->setGeometry(unitRect(2580, 90, 825, 375));

  // An editable box would otherwise complete "*.m" to "*.mp3" as the user
  // types, and add every typed text to its list on Enter.
  patternBox_->setEditable(true);
  patternBox_->setCompleter(nullptr);
  patternBox_->setInsertPolicy(QComboBox::NoInsert);
  patternBox_->addItems(patterns());
  patternBox_->setCurrentIndex(0);

  connect(patternBox_, &QComboBox::textActivated, this, &AddFilesDialog::applyPattern);
  // A typed text the list does not accept is ignored; the last good one stays.
  connect(patternBox_, &QComboBox::editTextChanged, this, &AddFilesDialog::applyPattern);
  connect(addButton_, &QPushButton::clicked, this, &AddFilesDialog::addSelectedFiles);
  connect(doneButton_, &QPushButton::clicked, this, &QWidget::close);

  // Tab order starts at Add, so Enter right after picking files adds them.
  setTabChain({addButton_, dirList_, fileList_, patternBox_, doneButton_});
  // Runs after every setGeometry above, because captionFits measures each caption against the box
  // it has been given.
  fitCaptions(this);
}

void AddFilesDialog::addSelectedFiles() {
  // The directory comes from the file list, which follows the directory list through
  // BrowsingDialog's connection.
  tunorama::addSelectedFiles(state_, fileList_->directory(), fileList_->selectedNamesInListOrder());
}

}  // namespace tunorama
