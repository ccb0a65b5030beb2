#include "ui/playlistdrop.h"

#include "core/mainwindowstate.h"
#include "core/services.h"
#include "playlist/incoming.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace tunorama {
namespace {

bool takes(const QMimeData* mime) {
  return mime && mime->hasUrls() && localPathsOfUrls(mime->urls()).has_value();
}

}  // namespace

PlaylistDropTarget::PlaylistDropTarget(QWidget* view, MainWindowState& state, Prompt& prompt)
    : QObject(view), state_(state), prompt_(prompt) {
  view->setAcceptDrops(true);
  view->installEventFilter(this);
}

bool PlaylistDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (takes(drag->mimeData())) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const auto paths = drop->mimeData() ? localPathsOfUrls(drop->mimeData()->urls()) : std::nullopt;
      if (!paths) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      const IncomingResult result = appendIncoming(state_, *paths, Folders::Expand);
      if (const auto text = incomingReport(result)) prompt_.inform(kAppTitle, *text);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tunorama
