// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QPainter;

namespace tunorama {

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
