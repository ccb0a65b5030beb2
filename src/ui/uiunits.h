#pragma once
// Layout units and the small looks shared by the windows: positions and sizes
// are given in 1/1440 inch, 15 of which make one device-independent pixel.
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

class QPainter;

namespace tunorama {

constexpr int units(int twips) { return (twips + 7) / 15; }
inline QRect unitRect(int left, int top, int width, int height) {
  return QRect(units(left), units(top), units(width), units(height));
}

// The toolkit's sans-serif at a point size.
QFont sansSerif(double pointSize);

// The main window's outer height in pixels with the karaoke panel open or
// closed: the design's 8130 or 6165 units, which leave 46 pixels for the
// title bar and the menu bar, or more where those take more room, so that the
// last row shows whole with the margin the design gives it below (the
// caption line with the panel open, the check boxes without it).
// frameHeight: title bar and borders; menuBarHeight: the menu bar.
int karaokeOuterHeight(bool panelOpen, int frameHeight, int menuBarHeight);

// Whether a widget's caption shows whole in its box in the widget's own
// font: labels (word-wrapped ones by their height), check boxes and buttons.
// The part of the box that a sibling drawn above it covers does not count.
// A widget without a caption fits.
bool captionFits(const QWidget* widget);

// Makes every caption under root fit its box, the boxes staying where the
// layout puts them: first a condensed face of the same family where one is
// installed, then a font smaller by small steps until the caption fits.
void fitCaptions(QWidget* root);
// A freedesktop theme icon, or Qt's standard icon where the theme has none.
QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback);
// The program's own icon: a note on a round blue face.
QIcon appIcon();

// A button showing its picture centred above its caption; with a pressed
// icon set, that picture shows while the button is held down.
class PictureButton : public QToolButton {
  Q_OBJECT
 public:
  PictureButton(const QString& caption, const QIcon& icon, QWidget* parent = nullptr);
  void setPressedIcon(const QIcon& icon);

 private:
  QIcon normal_;
  QIcon pressed_;
};

// The quiet display the player box shows when there is no video to show.
class NeutralDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit NeutralDisplay(QWidget* parent = nullptr);
  static void paint(QPainter& p, const QRect& area);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tunorama
