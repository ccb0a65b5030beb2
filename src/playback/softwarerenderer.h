// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// mpv's software render API driven from a thread of its own. mpv draws each
// new frame, scaled and converted on the processor, into a plain 32-bit
// buffer of the size the display asks for; the display takes the latest
// finished buffer whenever it paints. No OpenGL is involved anywhere, and
// the thread that asks for frames never waits on the renderer beyond the
// moment it takes to hand a buffer over: the renderer's thread alone calls
// into mpv's render context, so a core busy opening a file can only delay
// that thread, never the display's.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct mpv_handle;
struct mpv_render_context;

namespace tunorama {

// One finished picture: 32-bit pixels, blue, green, red and an unused byte
// in increasing address order (QImage's RGB32 on little-endian machines),
// each line 64-byte aligned.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
  uint8_t* pixels = nullptr;
  // Counts the pictures the renderer finished: a display tells a new one by it.
  int sequence = 0;
  ~VideoFrame();
};

class SoftwareRenderer {
 public:
  // Makes the render context on mpv and starts the thread; null when mpv
  // refuses the context. frameReady runs on the renderer's thread after
  // each finished picture: it may only post work elsewhere.
  static std::unique_ptr<SoftwareRenderer> create(mpv_handle* mpv, std::function<void()> frameReady);
  // Stops the thread and frees the render context.
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  // The size the pictures should have from now on, in pixels; the current
  // picture is drawn again at that size.
  void setTargetSize(int width, int height);
  // The latest finished picture (null before the first); never waits for one.
  std::shared_ptr<const VideoFrame> latestFrame() const;
  // Pictures finished so far.
  int framesRendered() const { return frames_.load(); }

 private:
  SoftwareRenderer() = default;
  static void onUpdate(void* self);
  void run();
  std::shared_ptr<VideoFrame> bufferFor(int width, int height);

  mpv_render_context* render_ = nullptr;
  std::function<void()> frameReady_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool updatePending_ = false;
  bool resized_ = false;
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<VideoFrame> latest_;
  // Buffers the display no longer holds are drawn into again.
  std::vector<std::shared_ptr<VideoFrame>> pool_;
  std::atomic<int> frames_{0};
  std::thread thread_;
};

}  // namespace tunorama
