#include "ui/uiunits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace tunorama {

QFont sansSerif(double pointSize) {
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  f.setFamily(QStringLiteral("Sans Serif"));
  f.setPointSizeF(pointSize);
  return f;
}

int karaokeOuterHeight(bool panelOpen, int frameHeight, int menuBarHeight) {
  // Text5 (7020 + 315) with 105 units below it; the check boxes (5100 + 345)
  // with 30 below them: the client heights 7440 and 5475 of the design.
  const int design = units(panelOpen ? 8130 : 6165);
  const int lastRowWithMargin = panelOpen ? 7020 + 315 + 105 : 5100 + 345 + 30;
  return std::max(design, frameHeight + menuBarHeight + units(lastRowWithMargin));
}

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
