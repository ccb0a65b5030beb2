// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tunorama {

// The fallback is built before the lookup, and QIcon::fromTheme returns it when the theme has no
// such name.
QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(fallback));
}

namespace {
// Every coordinate is a fraction of size, so each pixmap size shows the same drawing. The 4% inset
// keeps the antialiased edge of the circle inside the pixmap.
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
  // Two curves close the flag: the outer edge runs from the stem top out to (0.68, 0.50), and the
  // inner edge comes back to the stem at 0.36.
  flag.cubicTo(s * 0.62, s * 0.30, s * 0.74, s * 0.34, s * 0.68, s * 0.50);
  flag.cubicTo(s * 0.66, s * 0.40, s * 0.60, s * 0.36, s * 0.53, s * 0.36);
  flag.closeSubpath();
  p.drawPath(flag);
  return pm;
}
}  // namespace

QIcon appIcon() {
  QIcon icon;
  // One pixmap for each size; QIcon picks the closest one wherever the icon is shown.
  for (int size : {16, 32, 48, 128}) icon.addPixmap(drawAppIcon(size));
  return icon;
}

}  // namespace tunorama
