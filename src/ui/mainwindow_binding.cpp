// How the main window's widgets mirror the core's state. Updates from the
// core never run a handler a second time: the widget's signals are blocked
// while it is updated, and user input goes through the same core writes as
// code does, so the chains come to rest in the same way.
#include "app/playercore.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/shortcutgate.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace tunorama {

void MainWindow::bindList(QListWidget* view, ObservedList& list, const ListSelection* selection) {
  // A list can change thousands of times in one command (Add Files appending
  // a directory): redraw once, when the event loop comes round.
  auto shown = std::make_shared<quint64>(~0ull);
  auto scheduled = std::make_shared<bool>(false);
  QPointer<QListWidget> guard(view);
  auto refresh = [guard, &list, selection, shown, scheduled] {
    *scheduled = false;
    if (!guard || *shown == list.revision()) return;
    const QSignalBlocker block(guard);
    guard->clear();
    guard->addItems(list.items());
    // Removing entries deselects in the core; the view shows the same.
    guard->setCurrentRow(selection ? selection->get() : -1);
    *shown = list.revision();
  };
  list.subscribe([guard, scheduled, refresh] {
    if (!guard || *scheduled) return;
    *scheduled = true;
    QTimer::singleShot(0, guard, refresh);
  });
  refresh();
  flushers_.append(refresh);
}

void MainWindow::flushLists() {
  for (const auto& f : flushers_) f();
}

void MainWindow::bindText(QLineEdit* view, ObservedText& text, bool userEdits) {
  if (!shortcutGate_) shortcutGate_ = new ShortcutGate(this);
  shortcutGate_->watch(view);
  QPointer<QLineEdit> guard(view);
  view->setText(text.get());
  text.subscribe([guard, &text] {
    if (!guard || guard->text() == text.get()) return;
    const QSignalBlocker block(guard);
    guard->setText(text.get());
  });
  if (userEdits) connect(view, &QLineEdit::textEdited, this, [&text](const QString& t) { text.set(t); });
}

void MainWindow::bindBar(QScrollBar* view, BoundedValue& bar) {
  QPointer<QScrollBar> guard(view);
  auto show = [guard, &bar] {
    if (!guard) return;
    const QSignalBlocker block(guard);
    guard->setRange(bar.lower(), bar.upper());
    guard->setValue(bar.get());
  };
  show();
  bar.subscribe(show);
  bar.subscribeBounds(show);
  connect(view, &QScrollBar::valueChanged, this, [&bar, show](int v) {
    if (!bar.set(v)) show();
  });
}

void MainWindow::bindFlag(QCheckBox* view, Observed<bool>& flag) {
  QPointer<QCheckBox> guard(view);
  view->setChecked(flag.get());
  flag.subscribe([guard, &flag] {
    if (!guard) return;
    const QSignalBlocker block(guard);
    guard->setChecked(flag.get());
  });
  connect(view, &QCheckBox::clicked, this, [&flag](bool on) { flag.set(on); });
}

void MainWindow::bindState() {
  MainWindowState& s = core_.state;
  QWidget* c = centralWidget();
  auto find = [c](const char* name) { return c->findChild<QWidget*>(QLatin1String(name)); };

  bindList(playlistView_, s.trackNames, &s.selectedTrack);
  bindList(cueTimesView_, s.cueFrames, &s.selectedCue);
  bindList(cueLinesView_, s.cueCaptions, &s.selectedCue);
  auto bindSelection = [this](QListWidget* view, ListSelection& sel) {
    QPointer<QListWidget> guard(view);
    sel.subscribe([this, guard, &sel] {
      if (!guard) return;
      flushLists();
      const QSignalBlocker block(guard);
      guard->setCurrentRow(sel.get());
    });
    connect(view, &QListWidget::currentRowChanged, this, [&sel](int row) {
      if (row >= 0) sel.set(row);
    });
  };
  bindSelection(playlistView_, s.selectedTrack);
  // The cue times and their captions read as one table: one selection, one
  // scroll position.
  bindSelection(cueTimesView_, s.selectedCue);
  bindSelection(cueLinesView_, s.selectedCue);
  QScrollBar* framesBar = cueTimesView_->verticalScrollBar();
  QScrollBar* captionsBar = cueLinesView_->verticalScrollBar();
  connect(framesBar, &QScrollBar::valueChanged, captionsBar, &QScrollBar::setValue);
  connect(captionsBar, &QScrollBar::valueChanged, framesBar, &QScrollBar::setValue);

  bindText(qobject_cast<QLineEdit*>(find(control::kPositionText)), s.positionText, true);
  bindText(qobject_cast<QLineEdit*>(find(control::kSelStartText)), s.selStartText, true);
  bindText(qobject_cast<QLineEdit*>(find(control::kSelEndText)), s.selEndText, true);
  bindText(qobject_cast<QLineEdit*>(find(control::kCueTimeText)), s.frameText, true);
  bindText(qobject_cast<QLineEdit*>(find(control::kCaptionText)), s.pendingCaption, true);
  bindText(qobject_cast<QLineEdit*>(find(control::kCaptionDisplay)), s.captionDisplay, false);

  bindBar(progress_, s.progress);
  bindBar(qobject_cast<QScrollBar*>(find(control::kSelStart)), s.selStart);
  bindBar(qobject_cast<QScrollBar*>(find(control::kSelEnd)), s.selEnd);
  // Only dragging the thumb seeks; the arrows and the track move it alone.
  connect(progress_, &QScrollBar::sliderMoved, this, [this](int v) {
    core_.state.progress.set(v);
    core_.tick().seekFromProgress();
  });

  bindFlag(qobject_cast<QCheckBox*>(find(control::kLoop)), s.loopMode);
  bindFlag(qobject_cast<QCheckBox*>(find(control::kAutoPlay)), s.autoPlay);
  bindFlag(qobject_cast<QCheckBox*>(find(control::kClickToPlay)), s.clickToPlay);

  QPointer<MainWindow> self(this);
  setWindowTitle(s.windowTitle);
  s.windowTitle.subscribe([self, &s] {
    if (self) self->setWindowTitle(s.windowTitle);
  });
  s.muted.subscribe([self, &s] {
    if (self) self->mute_->setChecked(s.muted);
  });
  QAction* lrc = findChild<QAction*>(QLatin1String(control::kMenuLrcBeside));
  lrc->setChecked(s.lrcBesideSongs);
  s.lrcBesideSongs.subscribe([self, lrc, &s] {
    if (self) lrc->setChecked(s.lrcBesideSongs);
  });
  connect(lrc, &QAction::triggered, this, [&s](bool on) { s.lrcBesideSongs = on; });
  auto* message = findChild<QLabel*>(QLatin1String(control::kPlayerMessage));
  auto showMessage = [self, message, &s] {
    if (!self) return;
    message->setText(s.playerMessage);
    message->setVisible(!s.playerMessage.get().isEmpty());
    message->raise();
  };
  showMessage();
  s.playerMessage.subscribe(showMessage);
  startSkip_->setText(s.startSkipCaption);
  s.startSkipCaption.subscribe([self, &s] {
    if (self) self->startSkip_->setText(s.startSkipCaption);
  });
  // The label is not part of the karaoke panel: once a text is loaded it
  // stays visible, below the client area when the panel is closed.
  s.lyricLoaded.subscribe([self, &s] {
    if (self) self->textLoadedLabel_->setVisible(s.lyricLoaded);
  });
}

}  // namespace tunorama
