#include "ui/uiunits.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tunorama {

QFont sansSerif(double pointSize) {
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  f.setFamily(QStringLiteral("Sans Serif"));
  f.setPointSizeF(pointSize);
  return f;
}

QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(fallback));
}

namespace {
QPixmap drawAppIcon(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 80, 200));
  p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
  p.setBrush(Qt::white);
  // An eighth note: a head, a stem and a flag.
  p.drawEllipse(QRectF(s * 0.28, s * 0.58, s * 0.24, s * 0.18));
  p.drawRect(QRectF(s * 0.47, s * 0.22, s * 0.06, s * 0.46));
  QPainterPath flag;
  flag.moveTo(s * 0.53, s * 0.22);
  flag.cubicTo(s * 0.62, s * 0.30, s * 0.74, s * 0.34, s * 0.68, s * 0.50);
  flag.cubicTo(s * 0.66, s * 0.40, s * 0.60, s * 0.36, s * 0.53, s * 0.36);
  flag.closeSubpath();
  p.drawPath(flag);
  return pm;
}
}  // namespace

QIcon appIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 128}) icon.addPixmap(drawAppIcon(size));
  return icon;
}

PictureButton::PictureButton(const QString& caption, const QIcon& icon, QWidget* parent)
    : QToolButton(parent), normal_(icon) {
  setText(caption);
  setIcon(icon);
  setIconSize(QSize(24, 23));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  connect(this, &QAbstractButton::pressed, this, [this] {
    if (!pressed_.isNull()) setIcon(pressed_);
  });
  connect(this, &QAbstractButton::released, this, [this] { setIcon(normal_); });
}

void PictureButton::setPressedIcon(const QIcon& icon) { pressed_ = icon; }

NeutralDisplay::NeutralDisplay(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void NeutralDisplay::paint(QPainter& p, const QRect& area) {
  p.fillRect(area, QColor(24, 26, 32));
  const int side = qMin(area.width(), area.height()) / 3;
  if (side > 8) {
    const QPixmap pm = appIcon().pixmap(side, side);
    p.setOpacity(0.35);
    p.drawPixmap(area.x() + (area.width() - pm.width()) / 2, area.y() + (area.height() - pm.height()) / 2, pm);
  }
}

void NeutralDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, rect());
}

}  // namespace tunorama
