// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playerbox.h"

#include "playback/mpvengine.h"
#include "ui/glvideowindow.h"
#include "ui/neutraldisplay.h"
#include "ui/singview.h"
#include "ui/softwarevideo.h"
#include "ui/videowidget.h"

#include <QGuiApplication>
#include <QOpenGLContext>

namespace tunorama {
namespace {

bool openGLAvailable() {
  // A throwaway context: whether create() succeeds tells whether OpenGL can be had at all.
  QOpenGLContext probe;
  return probe.create();
}

VideoView* makeSurface(MpvEngine& engine, QWidget* parent) {
  // An unset or unknown value falls through to SoftwareVideo; a named OpenGL or mpv surface that
  // cannot be had gives null rather than the software one, so the box stays neutral.
  const QString kind = qEnvironmentVariable("TUNORAMA_VIDEO");
  if (kind == u"glwidget") return openGLAvailable() ? new VideoWidget(engine, parent) : nullptr;
  if (kind == u"glwindow") return openGLAvailable() ? new GlVideoWindow(engine, parent) : nullptr;
  // The mpv window is only offered on the X11 platform plugin.
  if (kind == u"mpvwindow")
    return QGuiApplication::platformName() == u"xcb" ? new MpvVideoWindow(engine, parent) : nullptr;
  auto* view = new SoftwareVideo(engine, parent);
  // A SoftwareVideo that cannot render is deleted here, so a null return never leaks a widget.
  if (view->rendersVideo()) return view;
  delete view;
  return nullptr;
}

}  // namespace

PlayerBox::PlayerBox(MpvEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine), neutral_(new NeutralDisplay(this)) {
  // Queued: the engine reports the track while it opens the file, and the
  // surface is made once that open has returned to the event loop.
  connect(
      &engine_, &MpvEngine::videoTrackChanged, this,
      [this](bool hasVideo) {
        if (hasVideo) pictureNeeded();
      },
      Qt::QueuedConnection);
}

int PlayerBox::framesShown() const {
  return video_ ? video_->framesShown() : 0;
}

bool PlayerBox::pictureOnScreen() const {
  return video_ && video_->pictureOnScreen();
}

void PlayerBox::pictureNeeded() {
  // tried_ makes at most one attempt per box: a later file with a picture, or a surface that
  // failed, never causes another try.
  if (tried_) return;
  tried_ = true;
  video_ = makeSurface(engine_, this);
  if (!video_) return;
  video_->widget()->setGeometry(rect());
  video_->widget()->show();
  // The new surface was shown above the earlier children, so the sing-along view is raised back on
  // top of it.
  if (lyrics_) lyrics_->raise();
  neutral_->hide();
}

void PlayerBox::addLyrics(SingView* view) {
  lyrics_ = view;
  view->setParent(this);
  view->setGeometry(rect());
  // Unlike the surface connection this one is direct and fires for every track change, with or
  // without video.
  connect(&engine_, &MpvEngine::videoTrackChanged, view, [view] { view->pictureChanged(); });
  // Called once now so the view matches the current picture state before any change arrives.
  view->pictureChanged();
}

// All layers track the box's full rectangle, so every one of them always covers the same area.
void PlayerBox::resizeEvent(QResizeEvent*) {
  neutral_->setGeometry(rect());
  if (video_) video_->widget()->setGeometry(rect());
  if (lyrics_) lyrics_->setGeometry(rect());
}

QWidget* makeVideoBox(MpvEngine& engine) {
  // The neutral display is made without a parent; the caller must give it one.
  if (!engine.isValid()) return new NeutralDisplay();
  return new PlayerBox(engine);
}

}  // namespace tunorama
