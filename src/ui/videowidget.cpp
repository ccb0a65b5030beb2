// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/videowidget.h"

#include "playback/mpvengine.h"
#include "ui/neutraldisplay.h"

#include <QOpenGLContext>
#include <QPainter>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace tunorama {
namespace {

void* procAddress(void*, const char* name) {
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  return ctx ? reinterpret_cast<void*>(ctx->getProcAddress(name)) : nullptr;
}

}  // namespace

VideoWidget::VideoWidget(MpvEngine& engine, QWidget* parent) : QOpenGLWidget(parent), engine_(engine) {
  // A file with a picture replacing one without, or the other way round.
  connect(&engine_, &MpvEngine::videoShownChanged, this, qOverload<>(&QWidget::update));
}

VideoWidget::~VideoWidget() {
  disconnect(contextGone_);
  releaseRenderContext();
}

void VideoWidget::releaseRenderContext() {
  if (!render_) return;
  makeCurrent();
  // No more repaint requests from mpv's threads, then video goes back to
  // being decoded to nothing before the context it draws with disappears.
  mpv_render_context_set_update_callback(render_, nullptr, nullptr);
  engine_.setRenderApiVideo(false);
  mpv_render_context_free(render_);
  render_ = nullptr;
  doneCurrent();
}

void VideoWidget::initializeGL() {
  if (!engine_.isValid() || render_ || !context() || !context()->isValid()) return;
  mpv_opengl_init_params gl{&procAddress, nullptr};
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&render_, engine_.handle(), params) < 0) {
    render_ = nullptr;
    return;
  }
  mpv_render_context_set_update_callback(render_, &VideoWidget::onUpdate, this);
  // From now on mpv draws video here instead of decoding it to nothing.
  engine_.setRenderApiVideo(true);
  contextGone_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseRenderContext(); });
}

// Called by mpv on any of its threads: only post a repaint to ours.
void VideoWidget::onUpdate(void* self) {
  QMetaObject::invokeMethod(static_cast<VideoWidget*>(self), [w = static_cast<VideoWidget*>(self)] {
    if (!w->render_) return;
    // mpv may touch its GL objects here: with this widget's context current.
    w->makeCurrent();
    if (mpv_render_context_update(w->render_) & MPV_RENDER_UPDATE_FRAME) w->update();
  }, Qt::QueuedConnection);
}

void VideoWidget::paintGL() {
  if (render_ && engine_.videoShown()) {
    const qreal dpr = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), int(width() * dpr),
                       int(height() * dpr), 0};
    int flip = 1;
    // Never sleep in the GUI thread until a frame's display time.
    int blockForTarget = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTarget},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(render_, params);
    ++frames_;
    pictureOnScreen_ = true;
    return;
  }
  pictureOnScreen_ = false;
  QPainter p(this);
  NeutralDisplay::paint(p, rect());
}

}  // namespace tunorama
