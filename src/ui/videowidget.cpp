#include "ui/videowidget.h"

#include "ui/uiunits.h"

#include <QMetaObject>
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

VideoWidget::VideoWidget(mpv_handle* mpv, QWidget* parent) : QOpenGLWidget(parent), mpv_(mpv) {}

VideoWidget::~VideoWidget() { releaseRenderContext(); }

void VideoWidget::releaseRenderContext() {
  if (!render_) return;
  makeCurrent();
  // Video goes back to being decoded to nothing before the context it draws
  // with disappears.
  mpv_set_property_string(mpv_, "vo", "null");
  mpv_render_context_free(render_);
  render_ = nullptr;
  doneCurrent();
}

void VideoWidget::initializeGL() {
  if (!mpv_ || render_ || !context() || !context()->isValid()) return;
  mpv_opengl_init_params gl{&procAddress, nullptr};
  int advanced = 1;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
      {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&render_, mpv_, params) < 0) {
    render_ = nullptr;
    return;
  }
  mpv_render_context_set_update_callback(render_, &VideoWidget::onUpdate, this);
  // From now on mpv draws video here instead of decoding it to nothing.
  mpv_set_property_string(mpv_, "vo", "libmpv");
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseRenderContext(); });
}

// Called by mpv on any of its threads: only post a repaint to ours.
void VideoWidget::onUpdate(void* self) {
  QMetaObject::invokeMethod(static_cast<VideoWidget*>(self), [w = static_cast<VideoWidget*>(self)] {
    if (w->render_ && (mpv_render_context_update(w->render_) & MPV_RENDER_UPDATE_FRAME)) w->update();
  }, Qt::QueuedConnection);
}

bool VideoWidget::videoShown() const {
  int configured = 0;
  return render_ && mpv_get_property(mpv_, "vo-configured", MPV_FORMAT_FLAG, &configured) >= 0 &&
         configured;
}

void VideoWidget::paintGL() {
  if (videoShown()) {
    const qreal dpr = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), int(width() * dpr),
                       int(height() * dpr), 0};
    int flip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(render_, params);
    return;
  }
  QPainter p(this);
  NeutralDisplay::paint(p, rect());
}

QWidget* makeVideoBox(mpv_handle* mpv) {
  QOpenGLContext probe;
  if (!mpv || !probe.create()) return new NeutralDisplay();
  return new VideoWidget(mpv);
}

}  // namespace tunorama
