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
