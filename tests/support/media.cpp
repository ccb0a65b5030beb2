// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/media.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <random>

namespace tunorama::test {

namespace {

// One kind of file that makeMedia can write: the extension a file name must end with, whether a
// moving test picture is added as a second input, and the codec and container arguments that go
// between the inputs and the output path; addFilesPattern decides whether mediaExtensions lists
// the kind.
struct Recipe {
  const char* extension;
  bool video;
  QStringList codecs;  // everything after the inputs, before the output path
  bool addFilesPattern = true;  // one of the Add Files dialog's patterns
};

// Built once, on the first call, as a function-local static and returned by reference, so the
// pointers recipeFor hands out stay valid for the whole process; list order is the order
// mediaExtensions and videoKinds report.
const QList<Recipe>& recipes() {
  // Small rates and sizes keep the files a few kilobytes and fast to make.
  static const QList<Recipe> list = {
      {"mp3", false, {"-c:a", "libmp3lame", "-ar", "22050", "-b:a", "32k", "-f", "mp3"}},
      {"wav", false, {"-c:a", "pcm_s16le", "-ar", "8000", "-f", "wav"}},
      {"au", false, {"-c:a", "pcm_s16be", "-ar", "8000", "-f", "au"}},
      {"wma", false, {"-c:a", "wmav2", "-ar", "22050", "-b:a", "32k", "-f", "asf"}},
      {"avi", true, {"-c:v", "mpeg4", "-c:a", "libmp3lame", "-ar", "22050", "-b:a", "32k", "-f", "avi"}},
      {"mpg", true, {"-c:v", "mpeg1video", "-c:a", "mp2", "-ar", "32000", "-b:a", "64k", "-f", "mpeg"}},
      {"mpeg", true, {"-c:v", "mpeg1video", "-c:a", "mp2", "-ar", "32000", "-b:a", "64k", "-f", "mpeg"}},
      {"mov", true, {"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-ar", "8000", "-f", "mov"}},
      {"qt", true, {"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-ar", "8000", "-f", "mov"}},
      {"asf", true, {"-c:v", "wmv2", "-c:a", "wmav2", "-ar", "22050", "-b:a", "32k", "-f", "asf"}},
      {"wm", true, {"-c:v", "wmv2", "-c:a", "wmav2", "-ar", "22050", "-b:a", "32k", "-f", "asf"}},
      // Common video kinds beyond the Add Files patterns.
      {"mp4", true, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mp4"}, false},
      {"mkv", true, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "libmp3lame", "-f", "matroska"}, false},
      {"webm", true, {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus", "-ar", "48000", "-f", "webm"}, false},
      {"wmv", true, {"-c:v", "wmv2", "-c:a", "wmav2", "-ar", "22050", "-b:a", "32k", "-f", "asf"}, false},
      {"mjpeg.mov", true, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-c:a", "pcm_s16le", "-ar", "8000", "-f", "mov"}, false},
  };
  return list;
}

// The recipe whose extension the name ends with (".mjpeg.mov" before ".mov").
const Recipe* recipeFor(const QString& name) {
  // The longest matching extension wins, whatever its place in the list: "clip.mjpeg.mov" ends
  // with both ".mov" (3 letters) and ".mjpeg.mov" (9), so best ends on the Motion JPEG recipe;
  // "x.flac" matches nothing and gives null.
  const Recipe* best = nullptr;
  for (const Recipe& r : recipes()) {
    // The dot is part of the suffix, so "xmp3" does not match "mp3" while "A.MP3" does, as the
    // comparison ignores case.
    const QString suffix = QLatin1Char('.') + QLatin1String(r.extension);
    if (name.endsWith(suffix, Qt::CaseInsensitive) &&
        (!best || qstrlen(r.extension) > qstrlen(best->extension)))
      best = &r;
  }
  return best;
}

}  // namespace

// Only recipes with addFilesPattern set, in list order: the eleven entries before mp4.
QStringList mediaExtensions() {
  QStringList out;
  for (const Recipe& r : recipes())
    if (r.addFilesPattern) out << QLatin1String(r.extension);
  return out;
}

// Every recipe with the video flag, Add Files patterns or not, in list order.
QStringList videoKinds() {
  QStringList out;
  for (const Recipe& r : recipes())
    if (r.video) out << QLatin1String(r.extension);
  return out;
}

namespace {

// Output and errors share one channel so the warning below can print whatever ffmpeg said. A run
// still going after 60 s, or one that never started, is killed and waited for again so the
// QProcess is not destroyed while it runs. Success needs a normal exit with code 0 and a non-empty
// file at path.
bool runFfmpeg(const QString& path, const QStringList& args) {
  QProcess ffmpeg;
  ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
  ffmpeg.start(QStringLiteral("ffmpeg"), args);
  if (!ffmpeg.waitForFinished(60000)) {
    ffmpeg.kill();
    ffmpeg.waitForFinished();
    return false;
  }
  if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
    qWarning("ffmpeg failed for %s: %s", qPrintable(path), ffmpeg.readAll().constData());
    return false;
  }
  return QFileInfo(path).size() > 0;
}

// The leading options every run shares: no reading from standard input, errors only, -y to
// overwrite, and a lavfi sine tone of the given length. A non-empty picture size such as "64x48"
// adds a lavfi test-source video input at 25 frames a second of the same length.
QStringList inputs(const QString& length, const QString& picture) {
  QStringList args = {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                      "-i", QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(length)};
  if (!picture.isEmpty())
    args << "-f" << "lavfi" << "-i" << QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(picture, length);
  return args;
}

}  // namespace

// The name alone chooses the recipe. `!(seconds > 0)` turns away zero, negatives and NaN alike.
// The length is written with three decimals (2.0 becomes "2.000") and given again as -t before the
// output path, which limits the output to that length.
bool makeMedia(const QString& path, double seconds) {
  const Recipe* recipe = recipeFor(QFileInfo(path).fileName());
  if (!recipe || !(seconds > 0)) return false;
  const QString length = QString::number(seconds, 'f', 3);
  // Only video recipes get the picture input; audio kinds pass an empty size and get the tone
  // alone.
  QStringList args = inputs(length, recipe->video ? QStringLiteral("64x48") : QString());
  // Mono audio, then the recipe's codecs and format, then the length limit and the output path,
  // which ffmpeg takes as its last argument.
  args << "-ac" << "1" << recipe->codecs << "-t" << length << path;
  return runFfmpeg(path, args);
}

// Same inputs as makeMedia, but the picture size comes from the caller and the codecs are fixed; a
// zero or negative width or height, or a length that is not above zero, writes nothing.
bool makeH264(const QString& path, int width, int height, double seconds) {
  if (!(seconds > 0) || width <= 0 || height <= 0) return false;
  const QString length = QString::number(seconds, 'f', 3);
  QStringList args = inputs(length, QStringLiteral("%1x%2").arg(width).arg(height));
  args << "-c:v" << "libx264" << "-preset" << "veryfast" << "-pix_fmt" << "yuv420p" << "-c:a" << "aac"
       << "-t" << length << "-f" << "mp4" << path;
  return runFfmpeg(path, args);
}

std::optional<QString> cachedMedia(const QString& extension, double seconds) {
  static QMutex mutex;
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tunorama-media-XXXXXX"));
  static QHash<QString, QString> made;
  QMutexLocker lock(&mutex);
  // A temporary directory that could not be made gives nothing on every call.
  if (!dir.isValid()) return std::nullopt;
  const QString name = QStringLiteral("tone-%1s.%2").arg(seconds, 0, 'f', 3).arg(extension);
  if (const auto it = made.constFind(name); it != made.constEnd()) return *it;
  const QString path = dir.filePath(name);
  if (!makeMedia(path, seconds)) return std::nullopt;
  made.insert(name, path);
  return path;
}

// The generator is seeded with the size, so a given size always yields the same bytes; each byte
// is the low eight bits of one generator output.
bool writeNoise(const QString& path, int size) {
  std::mt19937 random(static_cast<unsigned>(size));
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Reads at most keep bytes; a source shorter than keep is copied whole. Any existing file at path
// is truncated first.
bool writeTruncated(const QString& source, const QString& path, qint64 keep) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.read(keep);
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

}  // namespace tunorama::test
