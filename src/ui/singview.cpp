// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/singview.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBackingStore>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tunorama {
namespace {

// Light on dark, readable from across a room, with one accent colour.
const QColor kBackground(16, 18, 24);
const QColor kLight(236, 236, 240);
const QColor kDim(120, 124, 138);
const QColor kAccent(255, 200, 61);

// These words are the accessible description. Fading and Done both read "Ended", and Empty breaks
// out of the switch to "No lyrics".
QString phaseWords(SingFrame::Phase phase) {
  switch (phase) {
    case SingFrame::Phase::Coming:
      return QStringLiteral("Coming up");
    case SingFrame::Phase::Singing:
      return QStringLiteral("Now");
    case SingFrame::Phase::Fading:
    case SingFrame::Phase::Done:
      return QStringLiteral("Ended");
    case SingFrame::Phase::Empty:
      break;
  }
  return QStringLiteral("No lyrics");
}

// The view tells screen readers the line being sung as its value.
class SingViewAccessible : public QAccessibleWidget {
 public:
  explicit SingViewAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    const auto* view = static_cast<const SingView*>(widget());
    // Value is the current line and Description is the phase in words. Every other text comes from
    // QAccessibleWidget.
    if (t == QAccessible::Value) return view->currentLine();
    if (t == QAccessible::Description) return phaseWords(view->phase());
    return QAccessibleWidget::text(t);
  }
};

// This is the factory installed by the constructor. It answers only for a widget whose class name
// is exactly SingView's, and returns null otherwise so that Qt builds its usual interface.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
  if (className == QLatin1String(SingView::staticMetaObject.className()) && object && object->isWidgetType())
    return new SingViewAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

// At most 30 wipe steps a second, and no more than the screen shows.
int wipeInterval(const QScreen* screen) {
  // For example, a 60 Hz screen stays at 30 and gives ceil(1000/30) = 34 ms. A 24 Hz screen gives
  // ceil(1000/24) = 42 ms. A refresh rate below 1 or no screen keeps 30.
  double hz = 30.0;
  if (screen && screen->refreshRate() >= 1.0) hz = std::min(hz, screen->refreshRate());
  return int(std::ceil(1000.0 / hz));
}

// A line broken into rows at its blanks to fit the width (a word wider than
// the width gets a row of its own).
QStringList wrapped(const QString& line, const QFontMetricsF& fm, double width) {
  QStringList rows;
  QString row;
  // Empty pieces are skipped, so runs of blanks count as one.
  for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = row.isEmpty() ? word : row + QLatin1Char(' ') + word;
    // The first word of a row is never pushed on, which is why a word wider than the width keeps a
    // row to itself.
    if (!row.isEmpty() && fm.horizontalAdvance(longer) > width) {
      rows << row;
      row = word;
    } else {
      row = longer;
    }
  }
  // An empty or all-blank line still gives one empty row, so its block keeps a row's height in the
  // layout.
  if (!row.isEmpty() || rows.isEmpty()) rows << row;
  return rows;
}

// One line of text as drawn. wiped marks the current line, whose rows are recorded in
// currentRows_.
struct Block {
  QStringList rows;
  QFont font;
  QColor colour;
  double rowHeight = 0;
  bool wiped = false;
};

}  // namespace

SingView::SingView(SingAlong& sing, Place place, QWidget* parent) : QWidget(parent), sing_(sing), place_(place) {
  // The static local runs the installation once per program, whichever view is made first.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFor);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("lyricsview"));
  setAccessibleName(QStringLiteral("Lyrics"));
  // paintEvent covers every pixel from base_, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  wipe_.setTimerType(Qt::PreciseTimer);
  // The timer is single-shot because followTimer starts it again with a fresh wait after each
  // refresh.
  wipe_.setSingleShot(true);
  minStepMs_ = wipeInterval(QGuiApplication::primaryScreen());
  connect(&wipe_, &QTimer::timeout, this, [this] {
    // Only wakes from the timer count here; steps taken in stepIfDue do not.
    ++ownWakes_;
    step();
  });
  subscription_ = sing_.subscribe(this, [this] { refresh(); });
  // In the box the view starts hidden, and refresh shows it once it is wanted.
  if (place_ == Place::PlayerBox) hide();
  refresh();
}

// The subscription is cancelled so the SingAlong no longer calls refresh on a view being
// destroyed.
SingView::~SingView() { subscription_.cancel(); }

void SingView::pictureChanged() { refresh(); }

void SingView::refresh(bool wipeStep) {
  if (place_ == Place::PlayerBox) {
    const bool wanted = sing_.wanted() && !sing_.picture();
    // setVisible is called only when the state differs, so repeated refreshes send no extra show
    // or hide events.
    if (wanted == isHidden()) setVisible(wanted);
  }
  const SingFrame f = sing_.frameNow();
  // A change of current line, phase or index is told to screen readers. Changes of the previous or
  // next lines only need a new layout.
  const bool lineChanged = f.current != frame_.current || f.phase != frame_.phase || f.index != frame_.index;
  const bool layoutChanged = lineChanged || f.previous != frame_.previous || f.next != frame_.next;
  // The old frame is kept so its opacity and wipe can be compared with the new one.
  const SingFrame old = std::exchange(frame_, f);
  if (lineChanged) {
    QAccessibleValueChangeEvent event(this, frame_.current);
    QAccessible::updateAccessibility(&event);
  }
  // Both cached pictures are drawn again at the next paint.
  if (layoutChanged) cacheValid_ = false;
  if (isVisible()) {
    // Only what changed is drawn again: while a line is sung, the strip the
    // wipe moved over.
    if (layoutChanged) {
      update();
    } else if (f.opacity != old.opacity) {
      // paintEvent blends the whole area at the frame's opacity, so the whole view is redrawn.
      update();
    } else if (f.wipe != old.wipe && cacheValid_) {
      // The sung part ends on a whole pixel, so each step's strip starts
      // where the last one ended: strips that do not overlap let the window
      // system put them on screen without waiting for the last one.
      QRegion strip;
      // Both lists come from currentRows_, so they have one rect per row each. For example, a row
      // at x 100 sung 80 then 90 px wide gives a strip from 180 to 190. min and max make a
      // backward jump work too.
      const QVector<QRect> before = sungRects(old.wipe), after = sungRects(f.wipe);
      for (int i = 0; i < after.size(); ++i) {
        const QRect& a = before[i];
        const QRect& b = after[i];
        const int from = std::min(a.x() + a.width(), b.x() + b.width());
        const int to = std::max(a.x() + a.width(), b.x() + b.width());
        if (to > from) strip += QRect(from, b.y(), to - from, b.height());
      }
      // A step of the wipe puts its strip on the screen at once: posting a
      // paint would wake the event loop a second time for each step.
      if (wipeStep && !strip.isEmpty()) {
        // When the strip cannot go straight to the buffer, it is painted at once rather than
        // posted.
        if (!putStrip(strip)) repaint(strip);
      } else if (!strip.isEmpty()) {
        // A wipe change that is not a step, such as one from the subscription, posts an ordinary
        // paint.
        update(strip);
      }
    }
  }
  // After each refresh, followTimer schedules the next step or stops the wipe.
  followTimer();
}

bool SingView::putStrip(const QRegion& strip) {
  // Only over the picture the last full paint left, with nothing in front of
  // the view and the window's buffer the size of the window.
  if (!cacheValid_ || frame_.opacity < 1.0 || !(strip - unobscured_).isEmpty()) return false;
  QWidget* top = window();
  QBackingStore* store = top->backingStore();
  QWindow* handle = top->windowHandle();
  // A window that composes OpenGL content is left to Qt's own paint.
  if (!store || !handle || !handle->isExposed() || handle->surfaceType() != QSurface::RasterSurface ||
      store->size() != top->size())
    return false;
  // The strip is moved from view coordinates into window coordinates, where the buffer lives.
  const QPoint offset = mapTo(top, QPoint(0, 0));
  const QRegion inWindow = strip.translated(offset);
  store->beginPaint(inWindow);
  QPaintDevice* device = store->paintDevice();
  const qreal ratio = sung_.devicePixelRatio();
  // Row copying scales by an integer, so a fractional ratio takes the painter path.
  const bool wholeRatio = ratio == std::floor(ratio);
  auto* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  if (image && wholeRatio && image->devicePixelRatio() == ratio && image->depth() >= 8 && image->depth() % 8 == 0) {
    // The common case: the strip's rows copied as they are.
    if (sung_.format() != image->format()) sung_.convertTo(image->format());
    const int bytesPerPixel = image->depth() / 8;
    const int scale = int(ratio);
    const QRect bounds = image->rect();
    for (const QRect& logical : strip) {
      // For example, at ratio 2 the logical rect (10,5 4x3) becomes device rect (20,10 8x6). The
      // target is moved by offset*2 and clipped to the buffer.
      const QRect from(logical.topLeft() * scale, logical.size() * scale);
      const QRect to = QRect(from.topLeft() + offset * scale, from.size()).intersected(bounds);
      if (to.isEmpty() || !sung_.rect().contains(from)) continue;
      // Taking the source origin from the clipped target means a strip cut at the buffer's edge
      // copies just the matching pixels.
      const QPoint shift = to.topLeft() - offset * scale;
      for (int y = 0; y < to.height(); ++y)
        std::memcpy(image->scanLine(to.y() + y) + to.x() * bytesPerPixel,
                    sung_.constScanLine(shift.y() + y) + shift.x() * bytesPerPixel,
                    size_t(to.width()) * bytesPerPixel);
    }
  } else if (device) {
    // Any other paint device is drawn through a painter, which scales sung_ to the strip.
    QPainter p(device);
    p.translate(offset);
    for (const QRect& r : strip) p.drawImage(r, sung_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
  }
  store->endPaint();
  // flush puts the painted region on the screen without a paint event.
  store->flush(inWindow, handle);
  return true;
}

QVector<QRect> SingView::sungRects(double wipe) const {
  int total = 0;
  for (const QRect& r : currentRows_) total += r.width();
  // For example, rows of 300 and 200 px make a total of 500. At wipe 0.7, left is 350: the first
  // row is sung in full, the second for 50 px.
  int left = int(std::lround(std::clamp(wipe, 0.0, 1.0) * total));
  QVector<QRect> out;
  for (const QRect& r : currentRows_) {
    // Rows past the sung part get zero width, so the result still has one rect per row.
    out << QRect(r.x(), r.y(), std::clamp(left, 0, r.width()), r.height());
    left -= r.width();
  }
  return out;
}

void SingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new size needs new pictures and new row rects.
  cacheValid_ = false;
}

void SingView::step() {
  ++steps_;
  // The next wait is measured from this step.
  sinceStep_.start();
  refresh(true);
}

void SingView::stepIfDue() {
  // ride_ is connected only while the wipe runs. dueAt_ is set by followTimer.
  if (ride_ && dueAt_.hasExpired()) step();
}

void SingView::followTimer() {
  // A minimised window shows nothing either.
  const bool run = isVisible() && !window()->isMinimized() && sing_.playing();
  if (run && !ride_) {
    // The wipe starts (again) from the frame just shown.
    minStepMs_ = wipeInterval(screen());
    sinceStep_.start();
  }
  const std::optional<WipeStep> next =
      run ? nextWipeStep(frame_, sing_.rate(), wipePixels_, minStepMs_, sinceStep_.elapsed()) : std::nullopt;
  // No next step means the wipe stops: the timer stops and the event loop is no longer ridden.
  if (!next) {
    wipe_.stop();
    disconnect(ride_);
    ride_ = {};
    return;
  }
  // aboutToBlock is emitted before the event loop sleeps, so a due step can be taken on a wake
  // already under way. It is connected only once.
  if (!ride_)
    ride_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                    &SingView::stepIfDue);
  // dueAt_ marks when stepIfDue may step. The timer's waitMs is the fallback when no wake comes.
  dueAt_.setRemainingTime(next->dueMs, Qt::PreciseTimer);
  wipe_.start(next->waitMs);
}

void SingView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The view may now be in another window, so the filter moves to the current one.
  if (watchedWindow_ != window()) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  refresh();
}

bool SingView::eventFilter(QObject* watched, QEvent* event) {
  // Minimising or restoring the window starts or stops the wipe. The event is always passed on.
  if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) followTimer();
  return QWidget::eventFilter(watched, event);
}

void SingView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The view is no longer visible here, so followTimer stops the wipe.
  followTimer();
}

void SingView::mouseDoubleClickEvent(QMouseEvent* event) {
  // In the box the double click goes on to the box, whose window answers it.
  if (place_ == Place::PlayerBox) {
    event->ignore();
    return;
  }
  emit doubleClicked();
}

void SingView::drawLines(QPainter& p, bool sung) {
  p.fillRect(rect(), kBackground);
  p.setRenderHint(QPainter::TextAntialiasing);
  // For example, a view 400 px wide gets a margin of 20 and a text width of 360.
  const double margin = std::max(8.0, width() * 0.05);
  const double textWidth = std::max(10.0, width() - 2 * margin);
  // Scaled to the height, and to the width for a narrow box.
  const double big = std::max(10.0, std::min(height() * (place_ == Place::FullScreen ? 0.10 : 0.13),
                                              width() * 0.075));
  auto fontOf = [](double px, bool bold) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(std::max(6, int(px)));
    f.setBold(bold);
    return f;
  };
  if (frame_.phase == SingFrame::Phase::Empty) {
    p.setFont(fontOf(big * 0.5, false));
    p.setPen(kDim);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No lyrics"));
    return;
  }
  QVector<Block> blocks;
  auto add = [&](const QString& text, double px, bool bold, const QColor& colour, bool wiped) {
    Block b;
    b.font = fontOf(px, bold);
    const QFontMetricsF fm(b.font);
    b.rows = wrapped(text, fm, textWidth);
    b.colour = colour;
    b.rowHeight = fm.lineSpacing();
    b.wiped = wiped;
    blocks << b;
  };
  // currentRows_ is refilled below as the wiped rows are drawn.
  currentRows_.clear();
  const bool coming = frame_.phase == SingFrame::Phase::Coming;
  // While the line is coming, a small accent heading stands in for the previous line and the
  // current line is not wiped.
  if (coming) {
    add(QStringLiteral("\u266A coming up"), big * 0.4, false, kAccent, false);
  } else {
    add(frame_.previous, big * 0.55, false, kDim, false);
  }
  add(frame_.current, big, true, kLight, !coming);
  for (const QString& line : frame_.next) add(line, big * 0.55, false, kDim, false);

  double total = 0;
  for (const Block& b : blocks) total += b.rows.size() * b.rowHeight;
  const double gap = big * 0.35;
  total += gap * (blocks.size() - 1);
  // The blocks are centred vertically. When they are taller than the view they start at the top.
  double y = std::max(0.0, (height() - total) / 2);
  for (const Block& b : blocks) {
    p.setFont(b.font);
    const QFontMetricsF fm(b.font);
    for (const QString& row : b.rows) {
      const double w = fm.horizontalAdvance(row);
      const QRectF box((this->width() - w) / 2, y, w, b.rowHeight);
      // In the sung picture the wiped rows take the accent colour and the other blocks keep their
      // own.
      p.setPen(b.wiped && sung ? kAccent : b.colour);
      p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, row);
      // The row's whole pixels, with room for glyphs that reach past their
      // advance; rows meet without overlapping.
      if (b.wiped) {
        // Rounding both edges makes each row start where the last one ended, so the rows' rects do
        // not overlap.
        const int top = int(std::lround(box.top())), bottom = int(std::lround(box.bottom()));
        const int x0 = int(std::floor(box.left())) - 2, x1 = int(std::ceil(box.right())) + 2;
        currentRows_ << QRect(x0, top, x1 - x0, bottom - top);
      }
      y += b.rowHeight;
    }
    y += gap;
  }
}

void SingView::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  // The pictures are rebuilt when they are stale or when the size or device pixel ratio no longer
  // matches.
  if (!cacheValid_ || base_.size() != size() * ratio) {
    // Two pictures of the lines: as they stand, and with the current line
    // all sung; a wipe step copies a strip of the second over the first.
    for (auto [picture, sung] : {std::pair{&base_, false}, std::pair{&sung_, true}}) {
      *picture = QImage(size() * ratio, QImage::Format_RGB32);
      picture->setDevicePixelRatio(ratio);
      QPainter p(picture);
      drawLines(p, sung);
    }
    cacheValid_ = true;
    // The unobscured region is recorded at this full paint for putStrip to check later strips
    // against.
    unobscured_ = visibleRegion();
    wipePixels_ = 0;
    // For example, rows of 300 and 200 px at ratio 1.5 give 450 + 300 = 750 device pixels.
    for (const QRect& r : currentRows_) wipePixels_ += int(std::lround(r.width() * ratio));
  }
  QPainter p(this);
  const QRect area = event->rect();
  auto copy = [&](const QImage& from, const QRect& r) {
    p.drawImage(r, from, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
  };
  // Under a fade the background is laid first and the pictures are drawn over it at the frame's
  // opacity.
  if (frame_.opacity < 1.0) {
    p.fillRect(area, kBackground);
    p.setOpacity(frame_.opacity);
  }
  copy(base_, area);
  // The sung part of each row is copied over the base picture, clipped to the area being painted.
  for (const QRect& r : sungRects(frame_.wipe)) {
    const QRect part = r.intersected(area);
    if (!part.isEmpty()) copy(sung_, part);
  }
}

FullScreenLyrics::FullScreenLyrics(SingAlong& sing, QScreen* screen)
    : QWidget(nullptr, Qt::Window), view_(new SingView(sing, SingView::Place::FullScreen, this)) {
  // The window deletes itself on close, which empties the caller's QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("fullscreenlyrics"));
  setWindowTitle(QStringLiteral("Tunorama Lyrics"));
  setAccessibleName(QStringLiteral("Full Screen Lyrics"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  connect(view_, &SingView::doubleClicked, this, &QWidget::close);
  if (screen) {
    // Screen and geometry are set here so that showFullScreen fills the chosen screen.
    setScreen(screen);
    setGeometry(screen->geometry());
  }
  setCursor(Qt::BlankCursor);
}

void FullScreenLyrics::keyPressEvent(QKeyEvent* event) {
  // Other keys go on to QWidget.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

FullScreenLyrics* toggleFullScreenLyrics(SingAlong& sing, QWidget* mainWindow, QPointer<FullScreenLyrics>& open) {
  // An open window is closed instead, and nothing is returned.
  if (open) {
    open->close();
    return nullptr;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* chosen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
  if (screens.size() > 1) {
    QStringList names;
    int suggested = -1;
    for (int i = 0; i < screens.size(); ++i) {
      const QRect g = screens[i]->geometry();
      names << QStringLiteral("%1 (%2 x %3)").arg(screens[i]->name()).arg(g.width()).arg(g.height());
      // The first screen other than the main window's is suggested. With none, max(0, -1) selects
      // the first entry.
      if (suggested < 0 && screens[i] != chosen) suggested = i;
    }
    bool ok = false;
    const QString picked = QInputDialog::getItem(mainWindow, QStringLiteral("Full Screen Lyrics"),
                                                 QStringLiteral("Show the lyrics on:"), names, std::max(0, suggested), false, &ok);
    if (!ok) return nullptr;
    // A name that is not found gives -1, and value then falls back to the main window's screen.
    chosen = screens.value(int(names.indexOf(picked)), chosen);
  }
  open = new FullScreenLyrics(sing, chosen);
  open->showFullScreen();
  open->activateWindow();
  return open;
}

}  // namespace tunorama
