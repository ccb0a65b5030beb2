// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>
#include <QToolButton>

namespace tunorama {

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

}  // namespace tunorama
