// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/softwarerenderer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <cstdlib>

namespace tunorama {
namespace {

// mpv's fast paths want the lines and the first pixel on 64-byte boundaries.
constexpr std::size_t kAlign = 64;
// A display with no size yet still takes the frames mpv hands over, so its
// video output never waits on a renderer that does not render.
constexpr int kMinSide = 16;
// The display may hold one picture while the next is drawn and a third waits.
constexpr std::size_t kMaxBuffers = 3;

}  // namespace

VideoFrame::~VideoFrame() {
  std::free(pixels);
}

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(mpv_handle* mpv, std::function<void()> frameReady) {
  if (!mpv) return nullptr;
  std::unique_ptr<SoftwareRenderer> r(new SoftwareRenderer());
  r->frameReady_ = std::move(frameReady);
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&r->render_, mpv, params) < 0) {
    r->render_ = nullptr;
    return nullptr;
  }
  r->thread_ = std::thread([raw = r.get()] { raw->run(); });
  mpv_render_context_set_update_callback(r->render_, &SoftwareRenderer::onUpdate, r.get());
  return r;
}

SoftwareRenderer::~SoftwareRenderer() {
  if (!render_) return;
  // No more wake-ups from mpv's threads, then the thread ends its current
  // picture and goes, then the context follows.
  mpv_render_context_set_update_callback(render_, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  mpv_render_context_free(render_);
}

// Called by mpv on any of its threads: only wake the renderer's thread.
void SoftwareRenderer::onUpdate(void* self) {
  auto* r = static_cast<SoftwareRenderer*>(self);
  {
    std::lock_guard<std::mutex> lock(r->mutex_);
    r->updatePending_ = true;
  }
  r->wake_.notify_one();
}

void SoftwareRenderer::setTargetSize(int width, int height) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    resized_ = true;
  }
  wake_.notify_one();
}

std::shared_ptr<const VideoFrame> SoftwareRenderer::latestFrame() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latest_;
}

std::shared_ptr<VideoFrame> SoftwareRenderer::bufferFor(int width, int height) {
  // Only this thread hands buffers out; one nobody else holds is free.
  pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                             [&](const std::shared_ptr<VideoFrame>& f) {
                               return f.use_count() == 1 && (f->width != width || f->height != height);
                             }),
              pool_.end());
  for (const std::shared_ptr<VideoFrame>& f : pool_)
    if (f.use_count() == 1) return f;
  auto frame = std::make_shared<VideoFrame>();
  frame->width = width;
  frame->height = height;
  frame->stride = (static_cast<std::size_t>(width) * 4 + kAlign - 1) / kAlign * kAlign;
  frame->pixels = static_cast<uint8_t*>(std::aligned_alloc(kAlign, frame->stride * static_cast<std::size_t>(height)));
  if (!frame->pixels) return nullptr;
  if (pool_.size() < kMaxBuffers) pool_.push_back(frame);
  return frame;
}

void SoftwareRenderer::run() {
  for (;;) {
    int width = 0, height = 0;
    bool resized = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || updatePending_ || resized_; });
      if (stop_) return;
      resized = resized_;
      updatePending_ = resized_ = false;
      width = std::max(width_, kMinSide);
      height = std::max(height_, kMinSide);
    }
    // A new frame is due, or the last one is wanted at another size.
    const uint64_t flags = mpv_render_context_update(render_);
    if (!(flags & MPV_RENDER_UPDATE_FRAME) && !resized) continue;
    std::shared_ptr<VideoFrame> frame = bufferFor(width, height);
    if (!frame) continue;
    int size[2] = {width, height};
    char format[] = "bgr0";
    std::size_t stride = frame->stride;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame->pixels},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(render_, params) < 0) continue;
    frame->sequence = frames_.fetch_add(1) + 1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      latest_ = std::move(frame);
    }
    if (frameReady_) frameReady_();
  }
}

}  // namespace tunorama
