// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cuesmenu.h"

#include "app/playercore.h"
#include "ui/controlnames.h"

#include <QAction>
#include <QListWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QShortcut>

#include <functional>

namespace tunorama {

namespace {

// Keeps a widget's property in step with the core's value.
template <typename Observable, typename Apply>
void follow(QObject* widget, Observable& value, Apply apply) {
  QPointer<QObject> guard(widget);
  auto run = [guard, &value, apply] {
    if (guard) apply(value);
  };
  value.subscribe(run);
  run();
}

// The next lyric line: greyed, read-only, in the right half of the caption
// box's row, which gives up that half.
void addNextLineBox(QMainWindow& window, PlayerCore& core) {
  auto* caption = window.findChild<QLineEdit*>(QLatin1String(control::kCaptionText));
  if (!caption) return;
  QRect r = caption->geometry();
  const int half = r.width() / 2;
  caption->setGeometry(r.x(), r.y(), half, r.height());
  auto* next = new QLineEdit(caption->parentWidget());
  next->setObjectName(QStringLiteral("NextLine"));
  next->setAccessibleName(QStringLiteral("Next line"));
  next->setToolTip(QStringLiteral("The line that comes after the pending one"));
  next->setGeometry(r.x() + half + 2, r.y(), r.width() - half - 2, r.height());
  next->setFont(caption->font());
  next->setReadOnly(true);
  next->setFocusPolicy(Qt::NoFocus);
  QPalette p = next->palette();
  p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
  p.setColor(QPalette::Base, p.color(QPalette::Window));
  next->setPalette(p);
  MainWindowState& s = core.state;
  follow(next, s.nextCaption, [next](const ObservedText& t) {
    next->setText(t.get());
    next->setCursorPosition(0);  // the start of the line, not its end
  });
  follow(next, s.karaokeMode, [next](const ObservedFlag& on) { next->setVisible(on.get()); });
}

}  // namespace

void buildCuesMenu(QMainWindow& window, PlayerCore& core, std::function<void()> fullScreenLyrics) {
  MainWindowState& s = core.state;
  LyricAuthoring& lyrics = core.lyrics();
  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Cues"));
  menu->setObjectName(QStringLiteral("cues"));
  auto entry = [&](const char* name, const QString& caption, std::function<void()> run,
                   QList<QKeySequence> keys) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcuts(keys);
    // The window's shortcuts, also while a text box of it has the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(a, &QAction::triggered, menu, std::move(run));
    return a;
  };
  using K = QKeySequence;
  QAction* undo = entry("cueundo", QStringLiteral("Undo"), [&lyrics] { lyrics.undo(); },
                        {K(Qt::CTRL | Qt::Key_Z)});
  QAction* redo = entry("cueredo", QStringLiteral("Redo"), [&lyrics] { lyrics.redo(); },
                        {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)});
  menu->addSeparator();
  // One key each, with no modifier and taken by no text box, for stamping
  // with one finger while listening.
  entry("cueadd", QStringLiteral("Add"), [&lyrics] { lyrics.addCue(); }, {K(Qt::Key_F8)});
  entry("cueskip", QStringLiteral("Skip"), [&lyrics] { lyrics.skipLyricLine(); }, {K(Qt::Key_F9)});
  menu->addSeparator();
  entry("nudgeback", QStringLiteral("Nudge Earlier 0.1 s"), [&lyrics] { lyrics.nudgeCue(-10); },
        {K(Qt::ALT | Qt::Key_Left)});
  entry("nudgeon", QStringLiteral("Nudge Later 0.1 s"), [&lyrics] { lyrics.nudgeCue(10); },
        {K(Qt::ALT | Qt::Key_Right)});
  entry("nudgeback1", QStringLiteral("Nudge Earlier 1 s"), [&lyrics] { lyrics.nudgeCue(-100); },
        {K(Qt::ALT | Qt::SHIFT | Qt::Key_Left)});
  entry("nudgeon1", QStringLiteral("Nudge Later 1 s"), [&lyrics] { lyrics.nudgeCue(100); },
        {K(Qt::ALT | Qt::SHIFT | Qt::Key_Right)});
  entry("shiftback", QStringLiteral("Shift All Earlier 0.1 s"), [&lyrics] { lyrics.shiftAllCues(-10); },
        {K(Qt::CTRL | Qt::ALT | Qt::Key_Left)});
  entry("shifton", QStringLiteral("Shift All Later 0.1 s"), [&lyrics] { lyrics.shiftAllCues(10); },
        {K(Qt::CTRL | Qt::ALT | Qt::Key_Right)});
  entry("restamp", QStringLiteral("Re-stamp"), [&lyrics] { lyrics.restampCue(); },
        {K(Qt::CTRL | Qt::Key_R)});
  menu->addSeparator();
  entry("playcue", QStringLiteral("Play From Cue"), [&core] { core.playFromCue(core.state.selectedCue); },
        {K(Qt::CTRL | Qt::Key_Return), K(Qt::CTRL | Qt::Key_Enter)});
  if (fullScreenLyrics) {
    menu->addSeparator();
    entry("lyricsfullscreen", QStringLiteral("Full Screen Lyrics"), std::move(fullScreenLyrics), {K(Qt::Key_F11)});
  }

  // The menu's title and its items carry their captions as accessible names.
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) a->setToolTip(a->text());
  }
  // Out of karaoke mode neither the menu nor its keys do anything; Undo and
  // Redo also wait for a step to take back or do again.
  const auto enable = [menu, undo, redo, &s](const auto&) {
    const bool on = s.karaokeMode.get();
    menu->setEnabled(on);
    for (QAction* a : menu->actions()) a->setEnabled(on);
    undo->setEnabled(on && s.canUndoCues.get());
    redo->setEnabled(on && s.canRedoCues.get());
  };
  follow(menu, s.karaokeMode, enable);
  follow(menu, s.canUndoCues, enable);
  follow(menu, s.canRedoCues, enable);

  // A double click or Enter on a cue plays from it.
  for (const char* name : {control::kCueTimes, control::kCueLines}) {
    if (auto* list = window.findChild<QListWidget*>(QLatin1String(name))) {
      // Double click only: a style that activates on a single click would
      // otherwise start playback on every selection.
      QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                       [&core, list](QListWidgetItem* item) { core.playFromCue(list->row(item)); });
      for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), list);
        enter->setContext(Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, list, [&core, list] {
          if (list->currentRow() >= 0) core.playFromCue(list->currentRow());
        });
      }
    }
  }
  addNextLineBox(window, core);
}

}  // namespace tunorama
