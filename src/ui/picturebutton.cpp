// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturebutton.h"

namespace tunorama {

PictureButton::PictureButton(const QString& caption, const QIcon& icon, QWidget* parent)
    : QToolButton(parent), normal_(icon) {
  setText(caption);
  setIcon(icon);
  setIconSize(QSize(24, 23));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  connect(this, &QAbstractButton::pressed, this, [this] {
    // With no pressed icon set, the picture stays the normal one while held.
    if (!pressed_.isNull()) setIcon(pressed_);
  });
  connect(this, &QAbstractButton::released, this, [this] { setIcon(normal_); });
}

void PictureButton::setPressedIcon(const QIcon& icon) { pressed_ = icon; }

}  // namespace tunorama
