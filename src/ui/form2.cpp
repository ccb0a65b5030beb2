#include "ui/form2.h"

#include "playlist/playlistedit.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QComboBox>
#include <QPushButton>

namespace tunorama {

const QStringList& Form2::patterns() {
  static const QStringList list{
      QStringLiteral("*.mp3"), QStringLiteral("*.wav"), QStringLiteral("*.mid"),
      QStringLiteral("*.avi"), QStringLiteral("*.mpg"), QStringLiteral("*.mpeg"),
      QStringLiteral("*.mov"), QStringLiteral("*.au"),  QStringLiteral("*.asf"),
      QStringLiteral("*.wm"),  QStringLiteral("*.wma"), QStringLiteral("*.qt"),
      QStringLiteral("*.*")};
  return list;
}

Form2::Form2(MainWindowState& state, QWidget* parent)
    : DialogWindow(parent, Kind::Tool, QStringLiteral("Add Files"), 2700, 1395, 3735, 3825),
      state_(state),
      combo1_(new QComboBox(this)),
      command2_(new QPushButton(QStringLiteral("Add"), this)),
      command1_(new QPushButton(QStringLiteral("Done"), this)),
      dir1_(new DirList(this)),
      file1_(new FileList(this)) {
  combo1_->setObjectName(QStringLiteral("Combo1"));
  command2_->setObjectName(QStringLiteral("Command2"));
  command1_->setObjectName(QStringLiteral("Command1"));
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));

  combo1_->setGeometry(unitRect(30, 120, 1245, 315));
  command2_->setGeometry(unitRect(1770, 90, 825, 375));
  command1_->setGeometry(unitRect(2580, 90, 825, 375));
  dir1_->setGeometry(unitRect(30, 480, 1695, 3240));
  file1_->setGeometry(unitRect(1770, 480, 1950, 3210));

  // An editable box would otherwise complete "*.m" to "*.mp3" as the user
  // types, and add every typed text to its list on Enter.
  combo1_->setEditable(true);
  combo1_->setCompleter(nullptr);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->addItems(patterns());
  combo1_->setCurrentIndex(0);
  file1_->setPattern(combo1_->currentText());
  file1_->setDirectory(dir1_->directory());

  connect(combo1_, &QComboBox::textActivated, file1_, &FileList::setPattern);
  // A typed text the list does not accept is ignored; the last good one stays.
  connect(combo1_, &QComboBox::editTextChanged, file1_, &FileList::setPattern);
  connect(dir1_, &DirList::directoryChanged, file1_, &FileList::setDirectory);
  connect(command2_, &QPushButton::clicked, this, &Form2::addSelectedFiles);
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);

  setTabChain({command2_, dir1_, file1_, combo1_, command1_});
}

bool Form2::setDirectory(const QString& path) {
  return dir1_->setDirectory(path);
}

QString Form2::directory() const {
  return dir1_->directory();
}

void Form2::addSelectedFiles() {
  const QString dir = file1_->directory() + u'/';
  for (const QString& name : file1_->selectedNamesInListOrder()) addTrack(state_, name, dir);
}

}  // namespace tunorama
