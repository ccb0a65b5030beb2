// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/glvideowindow.h"

#include "playback/mpvengine.h"
#include "ui/neutraldisplay.h"

#include <QOpenGLContext>
#include <QOpenGLWindow>
#include <QPainter>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace tunorama {
namespace {

// mpv asks for OpenGL functions by name through this. They come from whichever context is current,
// and with none it gives null, so it only works while the window's context has been made current,
// as it is in initializeGL.
void* procAddress(void*, const char* name) {
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  return ctx ? reinterpret_cast<void*>(ctx->getProcAddress(name)) : nullptr;
}

}  // namespace

// The native child window: mpv's OpenGL render API on the GUI thread.
class GlRenderWindow : public QOpenGLWindow {
 public:
  // NoPartialUpdate makes each paintGL redraw the whole surface. A change in videoShown repaints,
  // so the neutral picture and the video take turns.
  explicit GlRenderWindow(MpvEngine& engine) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), engine_(engine) {
    connect(&engine_, &MpvEngine::videoShownChanged, this, qOverload<>(&QPaintDeviceWindow::update));
  }
  // With no render context there is nothing to undo. The update callback is cleared first so mpv
  // stops calling onUpdate with this pointer, and the engine learns that video no longer goes
  // through the render API before the context is freed with the window's GL context current.
  ~GlRenderWindow() override {
    if (!render_) return;
    makeCurrent();
    mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    engine_.setRenderApiVideo(false);
    mpv_render_context_free(render_);
    doneCurrent();
  }
  bool rendersVideo() const { return render_ != nullptr; }
  int frames = 0;
  bool pictureOnScreen = false;

 protected:
  void initializeGL() override {
    // A second initializeGL keeps the existing render context rather than creating another.
    if (!engine_.isValid() || render_) return;
    mpv_opengl_init_params gl{&procAddress, nullptr};
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // On failure render_ stays null, so rendersVideo() reports false and paintGL always paints the
    // neutral display.
    if (mpv_render_context_create(&render_, engine_.handle(), params) < 0) {
      render_ = nullptr;
      return;
    }
    mpv_render_context_set_update_callback(render_, &GlRenderWindow::onUpdate, this);
    engine_.setRenderApiVideo(true);
  }
  void paintGL() override {
    if (render_ && engine_.videoShown()) {
      const qreal dpr = devicePixelRatio();
      // The target is sized in device pixels: a 640 x 360 window at ratio 2 gives 1280 x 720. flip
      // is set because Qt's default framebuffer is bottom-up. block is 0 so rendering does not
      // wait for the frame's target time on the GUI thread.
      mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), int(width() * dpr), int(height() * dpr), 0};
      int flip = 1, block = 0;
      mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                   {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                   {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                   {MPV_RENDER_PARAM_INVALID, nullptr}};
      mpv_render_context_render(render_, params);
      // frames counts render calls, and pictureOnScreen records which branch painted last.
      ++frames;
      pictureOnScreen = true;
      return;
    }
    pictureOnScreen = false;
    QPainter p(this);
    NeutralDisplay::paint(p, QRect(QPoint(0, 0), size()));
  }

 private:
  // mpv may call this from its own thread, where nothing may be drawn. The work is therefore
  // queued to the window's thread, and that thread makes the context current. A repaint is asked
  // for only when mpv reports that a new frame is due.
  static void onUpdate(void* self) {
    auto* w = static_cast<GlRenderWindow*>(self);
    QMetaObject::invokeMethod(w, [w] {
      if (!w->render_ || !w->isExposed()) return;
      w->makeCurrent();
      const uint64_t flags = mpv_render_context_update(w->render_);
      if (flags & MPV_RENDER_UPDATE_FRAME) w->update();
    }, Qt::QueuedConnection);
  }

  MpvEngine& engine_;
  mpv_render_context* render_ = nullptr;
};

GlVideoWindow::GlVideoWindow(MpvEngine& engine, QWidget* parent)
    : QWidget(parent), window_(new GlRenderWindow(engine)), container_(createWindowContainer(window_, this)) {
  container_->setGeometry(rect());
}

bool GlVideoWindow::rendersVideo() const {
  return window_->rendersVideo();
}
int GlVideoWindow::framesShown() const {
  return window_->frames;
}
bool GlVideoWindow::pictureOnScreen() const {
  return window_->pictureOnScreen;
}

void GlVideoWindow::resizeEvent(QResizeEvent*) {
  container_->setGeometry(rect());
}

MpvVideoWindow::MpvVideoWindow(MpvEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  // A window of its own for mpv to draw into; Qt paints nothing over it.
  setAttribute(Qt::WA_NativeWindow);
  // Only this widget becomes native; its parents stay ordinary widgets.
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // winId() creates the native window, and its id is handed to mpv. embedded_ records whether the
  // engine took it, and the destructor passes 0 only in that case.
  embedded_ = engine_.setWindowVideo(static_cast<int64_t>(winId()));
  connect(&engine_, &MpvEngine::videoShownChanged, this, qOverload<>(&QWidget::update));
}

MpvVideoWindow::~MpvVideoWindow() {
  if (embedded_) engine_.setWindowVideo(0);
}

int MpvVideoWindow::framesShown() const {
  return pictureOnScreen() ? 1 : 0;
}
bool MpvVideoWindow::pictureOnScreen() const {
  return embedded_ && engine_.videoShown();
}

// Being opaque, the widget gets no background fill from Qt; the neutral picture is all Qt paints.
void MpvVideoWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NeutralDisplay::paint(p, rect());
}

}  // namespace tunorama
