// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How MpvEngine sets mpv up, and the gate every path passes before mpv sees
// it: only local regular files, never URLs, options or lists of other files.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct mpv_handle;

namespace tunorama {

struct MpvEngineOptions {
  // Audio to nothing, whatever devices there are (tests, benchmarks). The
  // environment variable TUNORAMA_AO=null forces this too.
  bool nullAudio = false;
  // vo=libmpv, so a widget can render the video through mpv's render API on
  // the engine's handle(); otherwise video is decoded to nothing (vo=null).
  // The render context must exist before the first video file opens: without
  // one mpv fails the file.
  bool renderApiVideo = false;
  // How long (running time) an open may take before the file is given up.
  int openTimeoutMs = 4000;
  // A file that cannot be opened counts as a stop: the notification follows
  // after this pause, so AutoPlay passes over bad entries at a steady pace and
  // a playlist of nothing but bad files never keeps the processor busy.
  int failedOpenPauseMs = 1000;
};

// An initialised mpv with no configuration files, scripts, key bindings or
// stream helpers, idle between files, paused, keeping a file open at its end;
// null when mpv refuses. LC_NUMERIC must be "C" already.
mpv_handle* createConfiguredMpv(const MpvEngineOptions& options);

// A property whose changes mpv reports as events, tagged with id.
struct ObservedProperty {
  uint64_t id;
  const char* name;
  int format;  // an mpv_format
};
// Asks mpv to report each of them; false as soon as mpv refuses one.
bool observeProperties(mpv_handle* mpv, const std::vector<ObservedProperty>& properties);

// The canonical absolute path of an existing regular local file, or nothing.
// A relative path is taken from the working directory, never as a URL or an
// option.
std::optional<QString> localMediaPath(const QString& path);

// Whether the file, by its first bytes, is one FFmpeg opens with a demuxer
// that reads other files it names or sits beside (an ffconcat list, a VobSub
// index). Those open their files outside mpv's guarded I/O, where a FIFO
// would block the open for good, so they are refused before mpv sees them.
bool readsOtherFiles(const QString& path);

// Whether mpv's file-format names a demuxer that reads the files or streams
// another file lists (FFmpeg's concat, HLS, DASH, IMF).
bool followsReferences(const QString& fileFormat);

// mpv's volume percentage for hundredths of a decibel, 0 full and -10000
// silent: mpv's gain is (volume/100)^3, so each 500 is 5 dB.
double mpvVolumePercent(int hundredthsDb);

}  // namespace tunorama
