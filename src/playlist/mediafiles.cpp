#include "playlist/mediafiles.h"

namespace tunorama {

const QStringList& mediaFilePatterns() {
  static const QStringList list{
      QStringLiteral("*.mp3"), QStringLiteral("*.wav"), QStringLiteral("*.mid"),
      QStringLiteral("*.avi"), QStringLiteral("*.mpg"), QStringLiteral("*.mpeg"),
      QStringLiteral("*.mov"), QStringLiteral("*.au"),  QStringLiteral("*.asf"),
      QStringLiteral("*.wm"),  QStringLiteral("*.wma"), QStringLiteral("*.qt")};
  return list;
}

const QString& mediaFilePattern() {
  static const QString joined = mediaFilePatterns().join(u';');
  return joined;
}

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
