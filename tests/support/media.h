// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short media files made with the ffmpeg command-line tool, for tests that
// play real files. Each kind is made once per process into a shared temporary
// directory; every file holds a 440 Hz tone, video containers also a tiny
// test picture.
#include <QString>
#include <QStringList>
#include <optional>

namespace tunorama::test {

// The extensions of the Add Files patterns that ffmpeg can encode:
// mp3 wav avi mpg mpeg mov qt au asf wm wma.
QStringList mediaExtensions();
// Every video kind makeMedia can write: the video patterns above and the
// common ones beyond them (mp4, mkv, webm, wmv, and "mjpeg.mov" for a
// QuickTime file with Motion JPEG).
QStringList videoKinds();

// Writes a file of about that many seconds at path; the extension picks the
// container and codecs. False when ffmpeg is missing or fails, or for an
// extension it has no recipe for.
bool makeMedia(const QString& path, double seconds);

// An H.264 video (libx264, yuv420p, 25 frames a second, a moving test
// picture) with an AAC tone, of that size and length, in an MP4 at path.
bool makeH264(const QString& path, int width, int height, double seconds);

// The path of a generated file of that extension and length, made on first
// use and kept until the process ends; nothing when it cannot be made.
std::optional<QString> cachedMedia(const QString& extension, double seconds = 2.0);

// Pseudo-random bytes (always the same for a size) at path.
bool writeNoise(const QString& path, int size);
// The first `keep` bytes of `source` at path.
bool writeTruncated(const QString& source, const QString& path, qint64 keep);

}  // namespace tunorama::test
