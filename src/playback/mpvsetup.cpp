// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/mpvsetup.h"

#include "playback/mpvnames.h"

#include <mpv/client.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tunorama {

mpv_handle* createConfiguredMpv(const MpvEngineOptions& options) {
  mpv_handle* mpv = mpv_create();
  if (!mpv) return nullptr;
  const bool nullAudio = options.nullAudio || qEnvironmentVariable("TUNORAMA_AO") == QLatin1String("null");
  bool ok = true;
  // Options whose failure would break the engine's promises: no outside
  // configuration or scripts, local files only, the end of a file kept open.
  auto required = [&](const char* name, const char* value) {
    ok = ok && mpv_set_option_string(mpv, name, value) >= 0;
  };
  // Options that only exist in some builds (the scripts need Lua).
  auto optional = [&](const char* name, const char* value) { mpv_set_option_string(mpv, name, value); };

  required(mpvoption::kConfig, "no");
  required(mpvoption::kTerminal, "no");
  required(mpvoption::kInputTerminal, "no");
  required(mpvoption::kInputDefaultBindings, "no");
  required(mpvoption::kInputVoKeyboard, "no");
  required(mpvoption::kLoadScripts, "no");
  required(mpvoption::kYtdl, "no");
  required(mpvoption::kResumePlayback, "no");
  required(mpvoption::kSavePositionOnQuit, "no");
  required(mpvoption::kIdle, "yes");
  required(mpvoption::kKeepOpen, "yes");
  required(mpvoption::kKeepOpenPause, "yes");
  required(mpvoption::kPause, "yes");
  // mpv's playlist, EDL, cue and archive readers and FFmpeg's HLS stop here:
  // a file is never a list of other files.
  required(mpvoption::kAccessReferences, "no");
  required(mpvoption::kDemuxerLavfO, "protocol_whitelist=file");
  required(mpvoption::kAutoloadFiles, "no");
  required(mpvoption::kSubAuto, "no");
  required(mpvoption::kAudioFileAuto, "no");
  required(mpvoption::kCoverArtAuto, "no");
  required(mpvoption::kAudioDisplay, "no");
  required(mpvoption::kAudioPitchCorrection, "yes");
  required(mpvoption::kAudioFallbackToNull, "yes");
  required(mpvoption::kAudioClientName, "Tunorama");
  required(mpvoption::kVo, options.renderApiVideo ? "libmpv" : "null");
  if (nullAudio) required(mpvoption::kAo, "null");
  optional(mpvoption::kOsc, "no");
  optional(mpvoption::kLoadStatsOverlay, "no");
  optional(mpvoption::kLoadOsdConsole, "no");
  optional(mpvoption::kLoadAutoProfiles, "no");
  optional(mpvoption::kInputMediaKeys, "no");
  // Software decoding only, and no probing for hardware decoders' GPU
  // interop when a render context is made (it prints errors on every machine
  // without them and loads their drivers for nothing).
  optional(mpvoption::kHwdec, "no");
  optional(mpvoption::kGpuHwdecInterop, "no");
  // The render context draws each frame when it is due instead of sleeping
  // in the GUI thread until its display time.
  optional(mpvoption::kVideoTimingOffset, "0");

  if (!ok || mpv_initialize(mpv) < 0) {
    mpv_terminate_destroy(mpv);
    return nullptr;
  }
  return mpv;
}

bool observeProperties(mpv_handle* mpv, const std::vector<ObservedProperty>& properties) {
  for (const ObservedProperty& p : properties)
    if (mpv_observe_property(mpv, p.id, p.name, static_cast<mpv_format>(p.format)) < 0) return false;
  return true;
}

std::optional<QString> localMediaPath(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(0))) return std::nullopt;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // mpv takes a path that starts with '/' as a file, never as a protocol.
  if (canonical.isEmpty() || !canonical.startsWith(QLatin1Char('/'))) return std::nullopt;
  // Regular files only: mpv reads a directory as a playlist, and a FIFO or a
  // device could block the open.
  struct stat st {};
  if (::stat(QFile::encodeName(canonical).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return canonical;
}

bool readsOtherFiles(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(64);
  // The signatures FFmpeg's probes look for, at the very start of the file.
  return head.startsWith("ffconcat version") || head.startsWith("# VobSub index file, v");
}

bool followsReferences(const QString& fileFormat) {
  static const QStringList kReferenceFormats = {QStringLiteral("concat"), QStringLiteral("hls"),
                                                QStringLiteral("dash"), QStringLiteral("imf")};
  const QStringList names = fileFormat.split(QLatin1Char(','));
  return std::any_of(names.begin(), names.end(),
                     [](const QString& n) { return kReferenceFormats.contains(n.trimmed()); });
}

double mpvVolumePercent(int hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0;
  // 20*log10((v/100)^3) = 60*log10(v/100) decibels.
  return 100.0 * std::pow(10.0, hundredthsDb / 6000.0);
}

}  // namespace tunorama
