// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playlistdrop.h"

#include "app/droppedfiles.h"
#include "playlist/incoming.h"

#include <QDropEvent>
#include <QMimeData>
#include <QShortcut>
#include <QWidget>

namespace tunorama {
namespace {

bool takes(const QMimeData* mime) {
  // Takes a drag only when it carries URLs and localPathsOfUrls yields a path list for them.
  return mime && mime->hasUrls() && localPathsOfUrls(mime->urls()).has_value();
}

}  // namespace

// The target is parented to the view and dies with it; the shortcut is parented to the top-level
// window, so Escape works anywhere in it.
PlaylistDropTarget::PlaylistDropTarget(QWidget* view, MainWindowState& state, Prompt&)
    : QObject(view),
      dropped_(new DroppedFiles(state, this)),
      stop_(new QShortcut(QKeySequence(Qt::Key_Escape), view->window())) {
  view->setAcceptDrops(true);
  view->installEventFilter(this);
  // Escape belongs to the reading only while there is one.
  stop_->setEnabled(false);
  connect(stop_, &QShortcut::activated, dropped_, &DroppedFiles::stop);
  // busyChanged switches the shortcut on and off, so Escape is free for other uses whenever no
  // reading runs.
  connect(dropped_, &DroppedFiles::busyChanged, stop_, &QShortcut::setEnabled);
}

bool PlaylistDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Checked on every move too, so a drag refused while busy stays refused until it leaves;
      // returning true keeps the view from handling drags itself.
      if (!dropped_->busy() && takes(drag->mimeData())) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // The paths are resolved again at drop time; missing mime data, unusable URLs or take
      // refusing them all ignore the drop.
      const auto paths = drop->mimeData() ? localPathsOfUrls(drop->mimeData()->urls()) : std::nullopt;
      if (!paths || !dropped_->take(*paths)) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      return true;
    }
    default:
      // Every other event goes on to the view as usual.
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tunorama
