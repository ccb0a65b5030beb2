// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/captionfit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tunorama {

namespace {

// The caption as shown: an '&' marks the next letter as the access key, "&&"
// shows one '&'.
QString shownText(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The width of the widget's box left of the first sibling drawn above it
// that overlaps it from the right (a label beside its scroll bar).
int uncoveredWidth(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent) return w->width();
  int right = w->x() + w->width();
  bool above = false;
  for (const QObject* o : parent->children()) {
    if (o == w) {
      above = true;
      continue;
    }
    const auto* s = qobject_cast<const QWidget*>(o);
    if (!above || !s || s->isWindow()) continue;
    if (s->geometry().intersects(w->geometry()) && s->x() > w->x()) right = std::min(right, s->x());
  }
  return right - w->x();
}

int advance(const QWidget* w, const QString& text) {
  return int(std::ceil(QFontMetricsF(w->font()).horizontalAdvance(shownText(text))));
}

}  // namespace

bool captionFits(const QWidget* w) {
  const QFontMetrics fm(w->font());
  const int width = uncoveredWidth(w);
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return true;
    if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
    const int margins = label->width() - label->contentsRect().width();
    return advance(label, label->text()) + margins <= width &&
           fm.height() <= label->contentsRect().height();
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
    const QSize need = check->sizeHint();
    return need.width() <= width && need.height() <= check->height();
  }
  if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
    const QSize need = tool->sizeHint();
    return need.width() <= width && need.height() <= tool->height();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    if (button->text().isEmpty()) return true;
    // The style's own size hint has a minimum width far above the boxes of
    // this layout; what the caption needs is its text, the margin and the
    // frame.
    const QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return advance(button, button->text()) + margin + 2 * frame <= width &&
           fm.height() + 2 * frame <= button->height();
  }
  return true;
}

void fitCaptions(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (captionFits(w)) continue;
    QFont font = w->font();
    QFont condensed = font;
    condensed.setStretch(QFont::Condensed);
    const QString sample = QStringLiteral("Select Start");
    if (QFontMetricsF(condensed).horizontalAdvance(sample) < QFontMetricsF(font).horizontalAdvance(sample)) {
      font = condensed;
      w->setFont(font);
    }
    // Down to half the size at most: smaller than that nobody reads it.
    const double floor = font.pointSizeF() / 2;
    while (!captionFits(w) && font.pointSizeF() - 0.25 >= floor) {
      font.setPointSizeF(font.pointSizeF() - 0.25);
      w->setFont(font);
    }
  }
}

}  // namespace tunorama
