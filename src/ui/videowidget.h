// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's video drawn through mpv's OpenGL render API into an OpenGL
// widget (TUNORAMA_VIDEO=glwidget; see PlayerBox), or the neutral display
// whenever the open file has no picture. Putting it into a shown window
// makes Qt re-create the top level with an OpenGL surface.
//
// The GUI thread is mpv's render thread here, and it also makes synchronous
// calls into mpv's core (opening a file, setting properties). The render
// context is therefore created without advanced control: mpv's core then
// never hands work to the render thread and waits for it, so a core call
// made while a frame is due costs at most the video output's own timeout
// instead of freezing both threads for good. Painting itself never calls the
// core: whether a picture shows comes from the engine's observed state.
#include "ui/videoview.h"

#include <QMetaObject>
#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

namespace tunorama {

class MpvEngine;

class VideoWidget : public QOpenGLWidget, public VideoView {
  Q_OBJECT
 public:
  explicit VideoWidget(MpvEngine& engine, QWidget* parent = nullptr);
  ~VideoWidget() override;

  QWidget* widget() override { return this; }
  // Whether mpv renders into this widget (an OpenGL context was had).
  bool rendersVideo() const override { return render_ != nullptr; }
  int framesShown() const override { return frames_; }
  bool pictureOnScreen() const override { return pictureOnScreen_; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  static void onUpdate(void* self);
  void releaseRenderContext();

  MpvEngine& engine_;
  mpv_render_context* render_ = nullptr;
  // Releases the render context when Qt destroys the GL context (a move to
  // another window); cut in the destructor, since QOpenGLWidget's own
  // destructor destroys the context after this class is gone.
  QMetaObject::Connection contextGone_;
  int frames_ = 0;
  bool pictureOnScreen_ = false;
};

}  // namespace tunorama
