// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/mediafiles.h"

namespace tunorama {

// A function-local static is built once, on the first call (C++11 makes that initialisation
// thread-safe); every caller gets a reference to the same list, valid for the whole run.
const QStringList& mediaFilePatterns() {
  static const QStringList list{
      QStringLiteral("*.mp3"), QStringLiteral("*.wav"), QStringLiteral("*.mid"),
      QStringLiteral("*.avi"), QStringLiteral("*.mpg"), QStringLiteral("*.mpeg"),
      QStringLiteral("*.mov"), QStringLiteral("*.au"),  QStringLiteral("*.asf"),
      QStringLiteral("*.wm"),  QStringLiteral("*.wma"), QStringLiteral("*.qt")};
  return list;
}

// Built once like mediaFilePatterns; these kinds are kept apart so the pattern box can list them
// after "*.*".
const QStringList& laterMediaFilePatterns() {
  static const QStringList list{QStringLiteral("*.flac"), QStringLiteral("*.ogg"), QStringLiteral("*.opus"),
                                QStringLiteral("*.m4a"),  QStringLiteral("*.mp4"), QStringLiteral("*.mkv"),
                                QStringLiteral("*.webm")};
  return list;
}

// Only these extensions feed folderMediaPattern, so a kind added here is also picked up by folder
// scans; the list follows the order of supportedMimeTypes.
const QStringList& folderMediaExtensions() {
  // By the media types of supportedMimeTypes, in that order. MPEG transport
  // streams leave out ".ts": in a folder of sources that is TypeScript.
  static const QStringList list{
      QStringLiteral("mp3"),  QStringLiteral("mpga"), QStringLiteral("wav"),  QStringLiteral("mid"),
      QStringLiteral("midi"), QStringLiteral("kar"),  QStringLiteral("avi"),  QStringLiteral("mpg"),
      QStringLiteral("mpeg"), QStringLiteral("mpe"),  QStringLiteral("mov"),  QStringLiteral("qt"),
      QStringLiteral("au"),   QStringLiteral("snd"),  QStringLiteral("asf"),  QStringLiteral("wm"),
      QStringLiteral("wma"),  QStringLiteral("wmv"),  QStringLiteral("flac"), QStringLiteral("ogg"),
      QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("m4a"),  QStringLiteral("m4b"),
      QStringLiteral("aac"),  QStringLiteral("mka"),  QStringLiteral("aif"),
      QStringLiteral("aiff"), QStringLiteral("mp4"),  QStringLiteral("m4v"),
      QStringLiteral("mkv"),  QStringLiteral("webm"), QStringLiteral("ogv"),  QStringLiteral("m2ts"),
      QStringLiteral("m2t"),  QStringLiteral("mts"),  QStringLiteral("flv"),  QStringLiteral("3gp"),
      QStringLiteral("3gpp")};
  return list;
}

const QString& folderMediaPattern() {
  // Joined once on the first call, with ";" between patterns: the first entries give
  // "*.mp3;*.mpga;*.wav;...", one pattern per extension in the list's order.
  static const QString joined = [] {
    QStringList patterns;
    for (const QString& ext : folderMediaExtensions()) patterns << QStringLiteral("*.") + ext;
    return patterns.join(u';');
  }();
  return joined;
}

// Grouped as Add Files kinds, further decoded kinds, then playlist types; folderMediaPattern is
// built from extensions, not from this list, so a type added here does not change what a folder
// scan picks up.
const QStringList& supportedMimeTypes() {
  static const QStringList list{
      // The Add Files kinds.
      QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav"), QStringLiteral("audio/midi"),
      QStringLiteral("video/x-msvideo"), QStringLiteral("video/mpeg"), QStringLiteral("video/quicktime"),
      QStringLiteral("audio/basic"), QStringLiteral("video/x-ms-asf"), QStringLiteral("audio/x-ms-wma"),
      QStringLiteral("video/x-ms-wmv"),
      // Common kinds FFmpeg decodes.
      QStringLiteral("audio/flac"), QStringLiteral("audio/ogg"), QStringLiteral("audio/x-vorbis+ogg"),
      QStringLiteral("audio/x-opus+ogg"), QStringLiteral("audio/mp4"), QStringLiteral("audio/aac"),
      QStringLiteral("audio/x-matroska"), QStringLiteral("audio/webm"), QStringLiteral("audio/x-aiff"),
      QStringLiteral("video/mp4"), QStringLiteral("video/x-matroska"), QStringLiteral("video/webm"),
      QStringLiteral("video/ogg"), QStringLiteral("video/mp2t"), QStringLiteral("video/x-flv"),
      QStringLiteral("video/3gpp"),
      // Playlists.
      QStringLiteral("audio/x-mpegurl"), QStringLiteral("application/vnd.apple.mpegurl"),
      QStringLiteral("audio/x-scpls")};
  return list;
}

}  // namespace tunorama
