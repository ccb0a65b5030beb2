// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <memory>

namespace tunorama {

std::function<void()> bindList(QListWidget* view, ObservedList& list, const ListSelection* selection) {
  // A list can change thousands of times in one command (Add Files appending
  // a directory): redraw once, when the event loop comes round.
  auto shown = std::make_shared<quint64>(~0ull);
  auto scheduled = std::make_shared<bool>(false);
  QPointer<QListWidget> guard(view);
  auto refresh = [guard, &list, selection, shown, scheduled] {
    *scheduled = false;
    // With an unchanged revision, nothing happens. For example, a caller redraws at once through
    // the returned function, and then the queued call finds nothing new.
    if (!guard || *shown == list.revision()) return;
    // Without the blocker, clear, addItems and setCurrentRow would emit the view's signals back
    // into the core.
    const QSignalBlocker block(guard);
    guard->clear();
    guard->addItems(list.items());
    // Removing entries deselects in the core; the view shows the same.
    guard->setCurrentRow(selection ? selection->get() : -1);
    *shown = list.revision();
  };
  list.subscribe(view, [guard, scheduled, refresh] {
    // While a redraw is queued, further changes add nothing: a thousand appends cost one redraw.
    if (!guard || *scheduled) return;
    *scheduled = true;
    // With guard as context, the queued call is dropped if the view is destroyed first.
    QTimer::singleShot(0, guard, refresh);
  });
  refresh();
  return refresh;
}


void bindText(QLineEdit* view, ObservedText& text, bool userEdits) {
  QPointer<QLineEdit> guard(view);
  view->setText(text.get());
  text.subscribe(view, [guard, &text] {
    // Skipping equal text keeps the echo of the user's own typing from calling setText, which
    // would move the cursor to the end.
    if (!guard || guard->text() == text.get()) return;
    const QSignalBlocker block(guard);
    guard->setText(text.get());
  });
  // textEdited fires only for the user's edits, not for setText, so updates from the core are not
  // written back.
  if (userEdits) QObject::connect(view, &QLineEdit::textEdited, view, [&text](const QString& t) { text.set(t); });
}

void bindBar(QScrollBar* view, BoundedValue& bar) {
  QPointer<QScrollBar> guard(view);
  auto show = [guard, &bar] {
    if (!guard) return;
    const QSignalBlocker block(guard);
    // Range first, so the value is not clamped to the old bounds.
    guard->setRange(bar.lower(), bar.upper());
    guard->setValue(bar.get());
  };
  show();
  bar.subscribe(view, show);
  bar.subscribeBounds(view, show);
  QObject::connect(view, &QScrollBar::valueChanged, view, [&bar, show](int v) {
    // When set refuses the value and returns false, show puts the bar back at the stored value
    // with its signals blocked.
    if (!bar.set(v)) show();
  });
}

void bindFlag(QCheckBox* view, Observed<bool>& flag) {
  QPointer<QCheckBox> guard(view);
  view->setChecked(flag.get());
  flag.subscribe(view, [guard, &flag] {
    if (!guard) return;
    const QSignalBlocker block(guard);
    guard->setChecked(flag.get());
  });
  // clicked, unlike toggled, does not fire on setChecked.
  QObject::connect(view, &QCheckBox::clicked, view, [&flag](bool on) { flag.set(on); });
}

}  // namespace tunorama
