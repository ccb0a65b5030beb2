// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/neutraldisplay.h"

#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>

namespace tunorama {

NeutralDisplay::NeutralDisplay(QWidget* parent) : QWidget(parent) {
  // Qt skips erasing the background before painting, because paint always fills the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void NeutralDisplay::paint(QPainter& p, const QRect& area) {
  p.fillRect(area, QColor(24, 26, 32));
  const int side = qMin(area.width(), area.height()) / 3;
  // A third of the shorter side must exceed 8 pixels for the icon to show; a 24-pixel-high area
  // gives side 8, so only the dark fill is drawn.
  if (side > 8) {
    const QPixmap pm = appIcon().pixmap(side, side);
    p.setOpacity(0.35);
    // The pixmap's own size centres it, since the icon may return one smaller than side by side.
    p.drawPixmap(area.x() + (area.width() - pm.width()) / 2, area.y() + (area.height() - pm.height()) / 2, pm);
  }
}

void NeutralDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, rect());
}

}  // namespace tunorama
