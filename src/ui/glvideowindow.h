// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two more ways to show the picture, kept to compare against the software
// surface (TUNORAMA_VIDEO picks one; see PlayerBox):
// - GlVideoWindow: a native child window with an OpenGL context of its own
//   (a QOpenGLWindow in a window container) that mpv's render API draws
//   into on the GUI thread; the top level keeps its raster surface.
// - MpvVideoWindow: a native child window that mpv's own X11 video output
//   draws into (mpv's "wid"); X11 only.
#include "ui/videoview.h"

#include <QWidget>

namespace tunorama {

class MpvEngine;
class GlRenderWindow;

class GlVideoWindow : public QWidget, public VideoView {
  Q_OBJECT
 public:
  explicit GlVideoWindow(MpvEngine& engine, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  bool rendersVideo() const override;
  int framesShown() const override;
  bool pictureOnScreen() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  GlRenderWindow* window_;
  QWidget* container_;
};

class MpvVideoWindow : public QWidget, public VideoView {
  Q_OBJECT
 public:
  explicit MpvVideoWindow(MpvEngine& engine, QWidget* parent = nullptr);
  ~MpvVideoWindow() override;

  QWidget* widget() override { return this; }
  bool rendersVideo() const override { return embedded_; }
  // mpv presents its frames itself; a shown picture counts as one.
  int framesShown() const override;
  bool pictureOnScreen() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MpvEngine& engine_;
  bool embedded_ = false;
};

}  // namespace tunorama
