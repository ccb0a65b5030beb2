// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shortcutgate.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace tunorama {

ShortcutGate::ShortcutGate(QWidget* window) : QObject(window), window_(window) {}

void ShortcutGate::watch(QWidget* box) { box->installEventFilter(this); }

bool ShortcutGate::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
  for (const QAction* action : window_->findChildren<QAction*>()) {
    // Only window-wide shortcuts: one bound to a single widget (Delete on
    // the playlist) must not take keys from the text boxes.
    if (action->shortcutContext() != Qt::WindowShortcut || !action->isEnabled()) continue;
    if (action->shortcuts().contains(pressed)) {
      event->ignore();  // not claimed by the box: the shortcut runs
      return true;
    }
  }
  return false;
}

}  // namespace tunorama
