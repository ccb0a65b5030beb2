// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filelistwidget.h"

#include "core/dirlisting.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace tunorama {

FileList::FileList(QWidget* parent)
    : QListWidget(parent), dir_(cleanDirectory(QDir::currentPath())), pattern_(QStringLiteral("*.*")) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A mouse click reports the clicked name; keyboard moves are reported by keyPressEvent.
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
  refresh();
}

void FileList::setDirectory(const QString& dir) {
  dir_ = cleanDirectory(dir);
  refresh();
}

bool FileList::setPattern(const QString& pattern) {
  if (!patternAccepted(pattern)) return false;
  pattern_ = pattern;
  refresh();
  return true;
}

void FileList::refresh() {
  clear();
  // Clearing and adding can leave an entry current, so it is dropped to keep the rule that nothing
  // is current until the user picks an entry.
  addItems(listFiles(dir_, pattern_));
  dropCurrent();
}

QString FileList::currentName() const {
  const QListWidgetItem* item = currentItem();
  return item ? item->text() : QString();
}

bool FileList::setCurrentName(const QString& name) {
  // The match is exact and case-sensitive. With duplicates the first match wins, and any earlier
  // selection is replaced.
  const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found.isEmpty()) return false;
  setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
  return true;
}

QStringList FileList::selectedNamesInListOrder() const {
  QStringList names;
  // Walking the rows rather than selectedItems gives list order: selecting row 3 and then row 1
  // yields row 1's name, then row 3's.
  for (int i = 0; i < count(); ++i) {
    if (item(i)->isSelected()) names.append(item(i)->text());
  }
  return names;
}

void FileList::dropCurrent() {
  // NoUpdate clears only the current index and leaves the selection as it is.
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void FileList::focusInEvent(QFocusEvent* event) {
  // Item views make the first entry current when they gain the focus by Tab
  // or on opening; here "current" means "picked by the user", so undo that.
  const bool hadCurrent = currentIndex().isValid();
  QListWidget::focusInEvent(event);
  if (!hadCurrent) dropCurrent();
}

void FileList::keyPressEvent(QKeyEvent* event) {
  const QListWidgetItem* before = currentItem();
  QListWidget::keyPressEvent(event);
  QListWidgetItem* after = currentItem();
  // Emits only when the key moved the current entry to a different one; keys that leave it in
  // place, such as Space, emit nothing.
  if (after && after != before) emit fileClicked(after->text());
}

}  // namespace tunorama
