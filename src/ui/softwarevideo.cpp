// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/softwarevideo.h"

#include "playback/mpvengine.h"
#include "playback/softwarerenderer.h"
#include "ui/neutraldisplay.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

namespace tunorama {

SoftwareVideo::SoftwareVideo(MpvEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  // Every pixel is painted: the picture or the neutral display.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&engine_, &MpvEngine::videoShownChanged, this, qOverload<>(&QWidget::update));
  QPointer<SoftwareVideo> self(this);
  renderer_ = SoftwareRenderer::create(engine_.handle(), [self] {
    // On the renderer's thread: ask for a paint, nothing more.
    QMetaObject::invokeMethod(self.data(), [self] {
      if (self) self->update();
    }, Qt::QueuedConnection);
  });
  // From now on mpv draws video here instead of decoding it to nothing.
  if (renderer_) engine_.setRenderApiVideo(true);
}

SoftwareVideo::~SoftwareVideo() {
  if (!renderer_) return;
  // Video goes back to being decoded to nothing before its renderer goes.
  engine_.setRenderApiVideo(false);
  renderer_.reset();
}

void SoftwareVideo::resizeEvent(QResizeEvent*) {
  if (!renderer_) return;
  const qreal dpr = devicePixelRatioF();
  renderer_->setTargetSize(qRound(width() * dpr), qRound(height() * dpr));
}

void SoftwareVideo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const std::shared_ptr<const VideoFrame> frame = renderer_ ? renderer_->latestFrame() : nullptr;
  if (frame && engine_.videoShown()) {
    // The renderer's buffer as it is, no copy; held until this paint is over.
    const QImage image(frame->pixels, frame->width, frame->height, static_cast<qsizetype>(frame->stride),
                       QImage::Format_RGB32);
    // A picture of another size is in flight while the box is resized.
    p.drawImage(rect(), image);
    if (frame->sequence != lastSequence_) {
      lastSequence_ = frame->sequence;
      ++shown_;
    }
    pictureOnScreen_ = true;
    return;
  }
  pictureOnScreen_ = false;
  NeutralDisplay::paint(p, rect());
}

}  // namespace tunorama
