// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player box asks of whichever surface shows the picture.
class QWidget;

namespace tunorama {

class VideoView {
 public:
  virtual ~VideoView() = default;
  // The widget that goes into the player box.
  virtual QWidget* widget() = 0;
  // Whether mpv's picture reaches this surface at all.
  virtual bool rendersVideo() const = 0;
  // Video frames put on screen so far.
  virtual int framesShown() const = 0;
  // Whether the last paint showed a video frame (else the neutral display).
  virtual bool pictureOnScreen() const = 0;
};

}  // namespace tunorama
