// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sing-along view: the lyrics large, the current line wiped in the accent
// colour as it is sung, the previous line dimmed above it and the next two
// below. It shows the core's SingAlong and holds no behaviour of its own.
// The wipe moves only while playing and while the view can be seen, at most
// 30 times a second and never faster than the screen, and no sooner than it
// has moved a whole pixel. A step rides on a wake of the event loop that
// comes anyway when one comes in time, and has a timer of its own for when
// none does; it copies its strip straight to the window's buffer.
//
// In the player box it shows itself while karaoke mode is on, the lists hold
// cues and the open file has no picture; over a picture the engine draws the
// lines. Alone it fills a full-screen window (FullScreenLyrics).
#include "core/observed.h"
#include "karaoke/singalong.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class QScreen;

namespace tunorama {

class SingView : public QWidget {
  Q_OBJECT
 public:
  enum class Place { PlayerBox, FullScreen };
  SingView(SingAlong& sing, Place place, QWidget* parent = nullptr);
  ~SingView() override;

  // What the accessible text says: the current line (the first line while
  // it is coming).
  const QString& currentLine() const { return frame_.current; }
  SingFrame::Phase phase() const { return frame_.phase; }
  bool wipeRunning() const { return wipe_.isActive() || bool(ride_); }
  // Steps of the wipe taken so far, and how many of them woke the program
  // for themselves.
  int wipeSteps() const { return steps_; }
  int wipeOwnWakes() const { return ownWakes_; }

  // The picture came or went (the player box tells).
  void pictureChanged();

 signals:
  // A double click: the box asks for the full-screen view, the full-screen
  // view to be left.
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The window it is in: minimised, the wipe stops.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the frame at the position now; `wipeStep` for a step of the wipe.
  void refresh(bool wipeStep = false);
  // A step of the wipe, and one taken at a wake of the event loop that came
  // for something else, once it is due.
  void step();
  void stepIfDue();
  // Runs the wipe's timer, and rides the event loop's wakes, while the wipe
  // moves and can be seen.
  void followTimer();
  // Lays the lines out and draws them, the current one in the accent colour
  // when sung; notes the current line's rows.
  void drawLines(QPainter& p, bool sung);
  // The sung part of each row of the current line at that wipe, in whole
  // pixels.
  QVector<QRect> sungRects(double wipe) const;
  // Puts a strip of the sung picture straight into the window's buffer and
  // on the screen, without a paint event; false when it cannot (the caller
  // repaints instead).
  bool putStrip(const QRegion& strip);

  SingAlong& sing_;
  Place place_;
  SingFrame frame_;
  QTimer wipe_;
  QElapsedTimer sinceStep_;
  QDeadlineTimer dueAt_;
  int steps_ = 0;
  int ownWakes_ = 0;
  QMetaObject::Connection ride_;
  QImage base_;
  QImage sung_;
  // What of the view nothing covered at the last full paint.
  QRegion unobscured_;
  QVector<QRect> currentRows_;
  // The current line's width in device pixels, and the shortest step.
  int wipePixels_ = 0;
  int minStepMs_ = 34;
  bool cacheValid_ = false;
  QPointer<QWidget> watchedWindow_;
  Subscription subscription_;
};

// The view alone, full screen on one screen; Escape, F11 or a double click
// leaves it (the window closes and is deleted).
class FullScreenLyrics : public QWidget {
  Q_OBJECT
 public:
  FullScreenLyrics(SingAlong& sing, QScreen* screen);
  SingView* view() const { return view_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SingView* view_;
};

// Opens the full-screen view, or closes the one open. With several screens
// the user picks one (a screen the main window is not on is offered first).
// Returns the window opened, or null.
FullScreenLyrics* toggleFullScreenLyrics(SingAlong& sing, QWidget* mainWindow, QPointer<FullScreenLyrics>& open);

}  // namespace tunorama
