// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

namespace tunorama {

class MpvEngine;
class SingView;
class VideoView;

// The player box: the neutral display until a file with a picture opens, and
// from then on a video surface. By default that is SoftwareVideo: mpv draws
// on the processor on a thread of its own and the box paints the result
// with the window's raster engine, so the top level is never re-created,
// the GUI thread never waits on mpv's renderer, and no OpenGL is loaded at
// all. TUNORAMA_VIDEO picks another surface to compare against: "glwidget"
// (an OpenGL widget rendering on the GUI thread), "glwindow" (a native child
// window with its own OpenGL context) or "mpvwindow" (mpv's own X11 output
// in a native child window); the OpenGL ones stay neutral where no context
// can be had.
class PlayerBox : public QWidget {
  Q_OBJECT
 public:
  explicit PlayerBox(MpvEngine& engine, QWidget* parent = nullptr);
  // The video surface, once a picture has needed one; null before and
  // where none can be had.
  VideoView* video() const { return video_; }
  // Video frames put on screen so far.
  int framesShown() const;
  // Whether the box shows a video frame now (else the neutral display).
  bool pictureOnScreen() const;
  // Takes the sing-along view: it fills the box, above the picture and the
  // neutral display, and hears when a picture comes or goes.
  void addLyrics(SingView* view);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void pictureNeeded();

  MpvEngine& engine_;
  QWidget* neutral_;
  VideoView* video_ = nullptr;
  SingView* lyrics_ = nullptr;
  bool tried_ = false;
};

// The widget for the player box: a PlayerBox for a working engine, otherwise
// the neutral display.
QWidget* makeVideoBox(MpvEngine& engine);

}  // namespace tunorama
