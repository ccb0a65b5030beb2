// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture drawn by mpv on the processor (SoftwareRenderer, on a thread
// of its own) and painted by the window's raster engine like any other
// widget: no OpenGL, no native window, so the top level keeps its surface
// and the same code runs on X11 and Wayland. Painting only takes the latest
// finished picture; the GUI thread never calls mpv's render context.
#include "ui/videoview.h"

#include <QWidget>
#include <memory>

namespace tunorama {

class MpvEngine;
class SoftwareRenderer;

class SoftwareVideo : public QWidget, public VideoView {
  Q_OBJECT
 public:
  explicit SoftwareVideo(MpvEngine& engine, QWidget* parent = nullptr);
  ~SoftwareVideo() override;

  QWidget* widget() override { return this; }
  bool rendersVideo() const override { return renderer_ != nullptr; }
  int framesShown() const override { return shown_; }
  bool pictureOnScreen() const override { return pictureOnScreen_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  MpvEngine& engine_;
  std::unique_ptr<SoftwareRenderer> renderer_;
  int lastSequence_ = 0;
  int shown_ = 0;
  bool pictureOnScreen_ = false;
};

}  // namespace tunorama
