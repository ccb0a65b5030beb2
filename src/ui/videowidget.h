#pragma once
// The player box: the engine's video drawn through mpv's render API into an
// OpenGL widget, or a quiet neutral display for audio-only files and where no
// OpenGL context can be had (the offscreen platform, a bare X server).
#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

namespace tunorama {

class VideoWidget : public QOpenGLWidget {
  Q_OBJECT
 public:
  // mpv: the engine's handle, or null for a display that never shows video.
  explicit VideoWidget(mpv_handle* mpv, QWidget* parent = nullptr);
  ~VideoWidget() override;

  // Whether mpv renders into this widget (an OpenGL context was had).
  bool rendersVideo() const { return render_ != nullptr; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  static void onUpdate(void* self);
  bool videoShown() const;
  void releaseRenderContext();

  mpv_handle* mpv_;
  mpv_render_context* render_ = nullptr;
};

// The widget for the player box: a VideoWidget where an OpenGL context can be
// created, otherwise the neutral display (playback goes on with sound).
QWidget* makeVideoBox(mpv_handle* mpv);

}  // namespace tunorama
