// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playerbox.h"

#include "playback/mpvengine.h"
#include "ui/neutraldisplay.h"
#include "ui/singview.h"
#include "ui/videowidget.h"

#include <QOpenGLContext>

namespace tunorama {

PlayerBox::PlayerBox(MpvEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine), neutral_(new NeutralDisplay(this)) {
  connect(&engine_, &MpvEngine::videoTrackChanged, this, [this](bool hasVideo) {
    if (hasVideo) pictureNeeded();
  });
}

void PlayerBox::pictureNeeded() {
  if (triedOpenGL_) return;
  triedOpenGL_ = true;
  QOpenGLContext probe;
  if (!probe.create()) return;
  video_ = new VideoWidget(engine_, this);
  video_->setGeometry(rect());
  video_->show();
  if (lyrics_) lyrics_->raise();
  neutral_->hide();
}

void PlayerBox::addLyrics(SingView* view) {
  lyrics_ = view;
  view->setParent(this);
  view->setGeometry(rect());
  connect(&engine_, &MpvEngine::videoTrackChanged, view, [view] { view->pictureChanged(); });
  view->pictureChanged();
}

void PlayerBox::resizeEvent(QResizeEvent*) {
  neutral_->setGeometry(rect());
  if (video_) video_->setGeometry(rect());
  if (lyrics_) lyrics_->setGeometry(rect());
}

QWidget* makeVideoBox(MpvEngine& engine) {
  if (!engine.isValid()) return new NeutralDisplay();
  return new PlayerBox(engine);
}

}  // namespace tunorama
