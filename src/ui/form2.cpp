/*
 * Builds the Add Files dialog on the shared browsing frame: a directory list and a file list, plus
 * a pattern box and Add and Done buttons. The pattern box feeds the file list through
 * applyPattern, Add hands the file list's directory and selected names to the playlist code, and
 * Done closes the window. The first pattern choice is both the box's initial entry and the list's
 * starting pattern.
 */
#include "ui/form2.h"

#include "playlist/mediafiles.h"
#include "playlist/playlistedit.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QComboBox>
#include <QPushButton>

namespace tunorama {

const QString Form2::kAllMedia = QStringLiteral("All media files");

const QStringList& Form2::patterns() {
  // Built on the first call and kept for the rest of the program's life.
  static const QStringList list =
      mediaFilePatterns() + QStringList{QStringLiteral("*.*")} + laterMediaFilePatterns() + QStringList{kAllMedia};
  return list;
}

void Form2::applyPattern(const QString& text) {
  // setPattern's refusal is ignored, so a rejected text leaves the previous pattern listed.
  file1_->setPattern(text == kAllMedia ? folderMediaPattern() : text);
}

Form2::Form2(MainWindowState& state, QWidget* parent)
    : BrowsingDialog(parent, Kind::Tool, QStringLiteral("Add Files"), QRect(2700, 1395, 3735, 3825),
                     QRect(30, 480, 1695, 3240), QRect(1770, 480, 1950, 3210), patterns().first()),
      state_(state),
      combo1_(new QComboBox(this)),
      command2_(new QPushButton(QStringLiteral("Add"), this)),
      command1_(new QPushButton(QStringLiteral("Done"), this)) {
  combo1_->setObjectName(QStringLiteral("Combo1"));
  command2_->setObjectName(QStringLiteral("Command2"));
  command1_->setObjectName(QStringLiteral("Command1"));

  combo1_->setGeometry(unitRect(30, 120, 1245, 315));
  command2_->setGeometry(unitRect(1770, 90, 825, 375));
  command1_->setGeometry(unitRect(2580, 90, 825, 375));

  // An editable box would otherwise complete "*.m" to "*.mp3" as the user
  // types, and add every typed text to its list on Enter.
  combo1_->setEditable(true);
  combo1_->setCompleter(nullptr);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->addItems(patterns());
  combo1_->setCurrentIndex(0);

  connect(combo1_, &QComboBox::textActivated, this, &Form2::applyPattern);
  // A typed text the list does not accept is ignored; the last good one stays.
  connect(combo1_, &QComboBox::editTextChanged, this, &Form2::applyPattern);
  connect(command2_, &QPushButton::clicked, this, &Form2::addSelectedFiles);
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);

  // Add comes first in the chain, so it has the focus when the dialog opens.
  setTabChain({command2_, dir1_, file1_, combo1_, command1_});
  fitCaptions(this);
}

void Form2::addSelectedFiles() {
  // Qualified so that it calls the playlist's free function, not this member of the same name.
  tunorama::addSelectedFiles(state_, file1_->directory(), file1_->selectedNamesInListOrder());
}

}  // namespace tunorama
