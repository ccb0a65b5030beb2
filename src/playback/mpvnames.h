// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every name the engine says to mpv, in one place: the options it sets up
// with, the properties it reads, writes and observes, and the commands it
// sends. A name mpv renames in a new version changes here only.

namespace tunorama {

// Options set once, before mpv starts (see createConfiguredMpv).
namespace mpvoption {
inline constexpr const char kConfig[] = "config";
inline constexpr const char kTerminal[] = "terminal";
inline constexpr const char kInputTerminal[] = "input-terminal";
inline constexpr const char kInputDefaultBindings[] = "input-default-bindings";
inline constexpr const char kInputVoKeyboard[] = "input-vo-keyboard";
inline constexpr const char kLoadScripts[] = "load-scripts";
inline constexpr const char kYtdl[] = "ytdl";
inline constexpr const char kResumePlayback[] = "resume-playback";
inline constexpr const char kSavePositionOnQuit[] = "save-position-on-quit";
inline constexpr const char kIdle[] = "idle";
inline constexpr const char kKeepOpen[] = "keep-open";
inline constexpr const char kKeepOpenPause[] = "keep-open-pause";
inline constexpr const char kPause[] = "pause";
inline constexpr const char kAccessReferences[] = "access-references";
inline constexpr const char kDemuxerLavfO[] = "demuxer-lavf-o";
inline constexpr const char kAutoloadFiles[] = "autoload-files";
inline constexpr const char kSubAuto[] = "sub-auto";
inline constexpr const char kAudioFileAuto[] = "audio-file-auto";
inline constexpr const char kCoverArtAuto[] = "cover-art-auto";
inline constexpr const char kAudioDisplay[] = "audio-display";
inline constexpr const char kAudioPitchCorrection[] = "audio-pitch-correction";
inline constexpr const char kAudioFallbackToNull[] = "audio-fallback-to-null";
inline constexpr const char kAudioClientName[] = "audio-client-name";
inline constexpr const char kVo[] = "vo";
inline constexpr const char kAo[] = "ao";
inline constexpr const char kOsc[] = "osc";
inline constexpr const char kLoadStatsOverlay[] = "load-stats-overlay";
inline constexpr const char kLoadOsdConsole[] = "load-osd-console";
inline constexpr const char kLoadAutoProfiles[] = "load-auto-profiles";
inline constexpr const char kInputMediaKeys[] = "input-media-keys";
inline constexpr const char kHwdec[] = "hwdec";
inline constexpr const char kGpuHwdecInterop[] = "gpu-hwdec-interop";
inline constexpr const char kVideoTimingOffset[] = "video-timing-offset";
}  // namespace mpvoption

// Properties read, written or observed while mpv runs.
namespace mpvproperty {
inline constexpr const char kPause[] = "pause";
inline constexpr const char kTimePos[] = "time-pos";
inline constexpr const char kDuration[] = "duration";
inline constexpr const char kEofReached[] = "eof-reached";
inline constexpr const char kVoConfigured[] = "vo-configured";
inline constexpr const char kVid[] = "vid";
inline constexpr const char kSpeed[] = "speed";
inline constexpr const char kVolume[] = "volume";
inline constexpr const char kMute[] = "mute";
inline constexpr const char kVo[] = "vo";
inline constexpr const char kWid[] = "wid";
inline constexpr const char kFileFormat[] = "file-format";
inline constexpr const char kPlaylistCount[] = "playlist-count";
inline constexpr const char kMetadata[] = "metadata";
inline constexpr const char kAudioCodec[] = "audio-codec";
inline constexpr const char kVideoCodec[] = "video-codec";
}  // namespace mpvproperty

// Commands, with the flag words they take.
namespace mpvcommand {
inline constexpr const char kLoadfile[] = "loadfile";
inline constexpr const char kStop[] = "stop";
inline constexpr const char kSeek[] = "seek";
inline constexpr const char kReplace[] = "replace";  // loadfile: drop what is loaded
inline constexpr const char kAbsoluteExact[] = "absolute+exact";  // seek: to that time, to the frame
// osd-overlay <id> <format> <data> <res_x> <res_y>: text of our own on the picture.
inline constexpr const char kOsdOverlay[] = "osd-overlay";
inline constexpr const char kOverlayAss[] = "ass-events";
inline constexpr const char kOverlayNone[] = "none";
}  // namespace mpvcommand

}  // namespace tunorama
