// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

namespace tunorama {

class MpvEngine;
class SingView;
class VideoWidget;

// The player box: the neutral display until a file with a picture opens, and
// from then on a VideoWidget where an OpenGL context can be had. Audio-only
// use never loads the OpenGL stack or makes a render context; without OpenGL
// (the offscreen platform) the box stays neutral and playback goes on.
class PlayerBox : public QWidget {
  Q_OBJECT
 public:
  explicit PlayerBox(MpvEngine& engine, QWidget* parent = nullptr);
  // The video display, once a picture has needed one; null before and
  // where no OpenGL context can be had.
  VideoWidget* video() const { return video_; }
  // Takes the sing-along view: it fills the box, above the picture and the
  // neutral display, and hears when a picture comes or goes.
  void addLyrics(SingView* view);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void pictureNeeded();

  MpvEngine& engine_;
  QWidget* neutral_;
  VideoWidget* video_ = nullptr;
  SingView* lyrics_ = nullptr;
  bool triedOpenGL_ = false;
};

// The widget for the player box: a PlayerBox for a working engine, otherwise
// the neutral display.
QWidget* makeVideoBox(MpvEngine& engine);

}  // namespace tunorama
