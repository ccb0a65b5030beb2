// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dirlistwidget.h"

#include "core/dirlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace tunorama {

namespace {
constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");
}  // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  dir_ = cleanDirectory(QDir::currentPath());
  refill();
}

bool DirList::setDirectory(const QString& dir) {
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  const QString clean = cleanDirectory(dir);
  const bool changed = clean != dir_;
  dir_ = clean;
  refill();
  if (changed) emit directoryChanged(dir_);
  return true;
}

QString DirList::entryPath(const QListWidgetItem* item) {
  return item ? item->data(kPathRole).toString() : QString();
}

void DirList::refill() {
  clear();
  const QIcon openIcon = QIcon::fromTheme(QStringLiteral("folder-open"),
                                          style()->standardIcon(QStyle::SP_DirOpenIcon));
  const QIcon closedIcon =
      QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon));

  const QStringList chain = pathChain(dir_);
  QListWidgetItem* current = nullptr;
  for (qsizetype depth = 0; depth < chain.size(); ++depth) {
    const QString& path = chain[depth];
    const QString label = depth == 0 ? path : path.mid(path.lastIndexOf(u'/') + 1);
    auto* item = new QListWidgetItem(openIcon, kIndent.repeated(depth) + label, this);
    item->setData(kPathRole, path);
    current = item;
  }
  const QString childIndent = kIndent.repeated(chain.size());
  const QString prefix = dir_ == u"/" ? dir_ : dir_ + u'/';
  for (const QString& name : listSubdirs(dir_)) {
    auto* item = new QListWidgetItem(closedIcon, childIndent + name, this);
    item->setData(kPathRole, prefix + name);
  }
  // The current directory's own entry is highlighted, so that Enter on a
  // freshly filled list reopens it rather than jumping elsewhere.
  setCurrentItem(current);
}

void DirList::open(const QListWidgetItem* item) {
  const QString path = entryPath(item);
  // A directory removed since the list was filled stays unopened; refilling
  // drops its entry.
  if (!path.isEmpty() && !setDirectory(path)) refill();
}

void DirList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Handled here instead of through the doubleClicked signal: opening
  // refills the list, which must not happen while the base class still
  // works with the clicked item.
  if (event->button() == Qt::LeftButton) {
    open(itemAt(event->position().toPoint()));
    event->accept();
    return;
  }
  QListWidget::mouseDoubleClickEvent(event);
}

void DirList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    open(currentItem());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace tunorama
