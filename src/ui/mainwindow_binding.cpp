// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window's widgets mirror the core's state. Updates from the
// core never run a handler a second time: the widget's signals are blocked
// while it is updated, and user input goes through the same core writes as
// code does, so the chains come to rest in the same way.
#include "app/playercore.h"
#include "ui/binding.h"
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

void MainWindow::flushLists() {
  for (const auto& f : flushers_) f();
}

void MainWindow::bindState(const BoundControls& bound) {
  MainWindowState& s = core_.state;

  flushers_.append(bindList(playlistView_, s.trackNames, &s.selectedTrack));
  flushers_.append(bindList(cueTimesView_, s.cueLabels, &s.selectedCue));
  flushers_.append(bindList(cueLinesView_, s.cueCaptions, &s.selectedCue));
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

  // The menu shortcuts get through the text boxes (ShortcutGate).
  shortcutGate_ = new ShortcutGate(this);
  auto text = [this](QLineEdit* view, ObservedText& field, bool userEdits) {
    shortcutGate_->watch(view);
    bindText(view, field, userEdits);
  };
  text(bound.positionText, s.positionText, true);
  text(bound.selStartText, s.selStartText, true);
  text(bound.selEndText, s.selEndText, true);
  text(bound.cueTimeText, s.frameText, true);
  text(bound.captionText, s.pendingCaption, true);
  text(bound.captionDisplay, s.captionDisplay, false);

  bindBar(progress_, s.progress);
  bindBar(bound.selStart, s.selStart);
  bindBar(bound.selEnd, s.selEnd);
  // Only dragging the thumb seeks; the arrows and the track move it alone.
  connect(progress_, &QScrollBar::sliderMoved, this, [this](int v) {
    core_.state.progress.set(v);
    core_.tick().seekFromProgress();
  });

  bindFlag(bound.loop, s.loopMode);
  bindFlag(bound.autoPlay, s.autoPlay);
  bindFlag(bound.clickToPlay, s.clickToPlay);

  QPointer<MainWindow> self(this);
  setWindowTitle(s.windowTitle);
  s.windowTitle.subscribe([self, &s] {
    if (self) self->setWindowTitle(s.windowTitle);
  });
  s.muted.subscribe([self, &s] {
    if (self) self->mute_->setChecked(s.muted);
  });
  QAction* lrc = bound.lrcBeside;
  lrc->setChecked(s.lrcBesideSongs);
  s.lrcBesideSongs.subscribe([self, lrc, &s] {
    if (self) lrc->setChecked(s.lrcBesideSongs);
  });
  connect(lrc, &QAction::triggered, this, [&s](bool on) { s.lrcBesideSongs = on; });
  QLabel* message = bound.playerMessage;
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
