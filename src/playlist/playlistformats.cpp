// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistformats.h"

#include "playlist/playlistfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <map>

namespace tunorama {
namespace {

// "scheme://" at the start: a URL rather than a path.
bool hasUrlScheme(const QString& text) {
  const qsizetype colon = text.indexOf(QStringLiteral("://"));
  if (colon <= 0) return false;
  if (!text.front().isLetter()) return false;
  for (qsizetype i = 1; i < colon; ++i) {
    const QChar c = text[i];
    if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) return false;
  }
  return true;
}

// The number N of a "FileN" key, or nothing for any other key.
std::optional<long long> fileKeyNumber(QStringView key) {
  if (key.size() <= 4 || key.first(4).compare(u"file", Qt::CaseInsensitive) != 0) return std::nullopt;
  bool ok = false;
  const long long n = key.sliced(4).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// A Windows path that names a drive ("C:\\Music\\a.mp3", "d:/a.mp3") or a
// network share ("\\\\server\\share"): no file on this machine.
bool isWindowsRootedPath(const QString& text) {
  if (text.startsWith(QStringLiteral("\\\\"))) return true;
  return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 0x80 && text[1] == u':' &&
         (text[2] == u'\\' || text[2] == u'/');
}

// The most bytes of a UTF-16 playlist that are read: far more than a full
// playlist of long paths takes.
constexpr qsizetype kMaxUtf16Bytes = qsizetype(64) << 20;

// The lines of a playlist made by another program, the last one delivered
// even without its line end. A file that starts with a UTF-16 byte-order mark
// (FF FE or FE FF, as some Windows programs write M3U) is decoded as UTF-16;
// any other file goes through the line scanner (UTF-8, Windows-1252 bytes).
ScanEnd scanPlaylistLines(const QString& path, const LineHandler& onLine) {
  const auto head = readFileStart(path, 2);
  const bool le = head && head->startsWith(QByteArray("\xFF\xFE", 2));
  const bool be = head && head->startsWith(QByteArray("\xFE\xFF", 2));
  if (!le && !be) return scanLineFile(path, onLine, kPlaylistLineLimit, LastLine::Deliver);

  const auto bytes = readFileStart(path, kMaxUtf16Bytes + 1);
  if (!bytes) return ScanEnd::NotOpened;
  if (bytes->size() < 2) return ScanEnd::ReadFailed;  // cut short since its first bytes were read
  const bool cut = bytes->size() > kMaxUtf16Bytes;
  QStringDecoder decode(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                        QStringConverter::Flag::Stateless);
  QString text = decode(QByteArrayView(*bytes).sliced(2, (cut ? kMaxUtf16Bytes : bytes->size()) - 2));
  text.remove(u'\r');
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (i + 1 == lines.size() && (line.isEmpty() || cut)) break;  // no text after the last line end, or a cut line
    if (size_t(line.toUtf8().size()) > kPlaylistLineLimit.maxBytes) continue;
    if (!onLine(line)) return ScanEnd::Stopped;
  }
  return cut ? ScanEnd::ReadFailed : ScanEnd::Complete;
}

}  // namespace

std::optional<QString> resolveEntry(const QString& entry, const QString& baseDir) {
  const QString text = entry.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (hasUrlScheme(text)) {
    return localPathOfUrl(QUrl(text, QUrl::TolerantMode));
  }
  if (text.front() == u'/') return text;
  if (isWindowsRootedPath(text)) return std::nullopt;
  const QString literal = QDir::cleanPath(baseDir + u'/' + text);
  // A playlist written on Windows separates its folders with backslashes. A
  // backslash is an ordinary character in a name here, so the name as written
  // wins when such a file exists.
  if (!text.contains(u'\\') || QFileInfo::exists(literal)) return literal;
  const QString slashed = QString(text).replace(u'\\', u'/');
  if (slashed.front() == u'/') return std::nullopt;  // rooted on a Windows drive: "\\Music\\a.mp3"
  return QDir::cleanPath(baseDir + u'/' + slashed);
}

std::optional<QString> localPathOfUrl(const QUrl& url) {
  if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
  QUrl local = url;
  if (!local.host().isEmpty()) {
    if (local.host().compare(u"localhost", Qt::CaseInsensitive) != 0) return std::nullopt;
    local.setHost(QString());  // else it would read as the network path "//localhost/..."
  }
  const QString path = local.toLocalFile();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// M3U: every line not blank and not a comment is an entry.
ForeignPlaylist readM3u(const QString& path, int room) {
  ForeignPlaylist out;
  const QString baseDir = QFileInfo(path).absolutePath();
  out.end = scanPlaylistLines(path, [&](const QString& line) {
    const QString text = line.trimmed();
    if (text.isEmpty() || text.front() == u'#') return true;  // indented comments too
    const auto entry = resolveEntry(line, baseDir);
    if (!entry) {
      ++out.skipped;
      return true;
    }
    if (out.paths.size() >= room) {
      out.full = true;
      return false;
    }
    out.paths.append(*entry);
    return true;
  });
  if (out.full) out.end = ScanEnd::Complete;  // stopped by the limit, not by a fault
  return out;
}

ForeignPlaylist readPls(const QString& path, int room) {
  ForeignPlaylist out;
  const QString baseDir = QFileInfo(path).absolutePath();
  // PLS: FileN keys of the [playlist] section (or of a file without section
  // headers), sorted by N; a key given twice keeps its last value.
  std::map<long long, QString> files;
  bool inPlaylist = true;
  out.end = scanPlaylistLines(path, [&](const QString& raw) {
    const QString line = raw.trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      inPlaylist = line.compare(QStringLiteral("[playlist]"), Qt::CaseInsensitive) == 0;
      return true;
    }
    if (!inPlaylist) return true;
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) return true;
    const auto n = fileKeyNumber(QStringView(line).first(eq).trimmed());
    if (!n) return true;
    files[*n] = line.mid(eq + 1).trimmed();
    return true;
  });
  for (const auto& [n, value] : files) {
    const auto entry = resolveEntry(value, baseDir);
    if (!entry) {
      ++out.skipped;
      continue;
    }
    if (out.paths.size() >= room) {
      out.full = true;
      break;
    }
    out.paths.append(*entry);
  }
  return out;
}

}  // namespace

const std::vector<PlaylistReader>& playlistReaders() {
  static const std::vector<PlaylistReader> readers = {
      {"Tunorama playlist", {QStringLiteral("ply")}, readM3u, true},
      {"M3U", {QStringLiteral("m3u"), QStringLiteral("m3u8")}, readM3u, false},
      {"PLS", {QStringLiteral("pls")}, readPls, false},
  };
  return readers;
}

namespace {
const PlaylistReader* readerByEnding(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix.isEmpty()) return nullptr;
  for (const PlaylistReader& r : playlistReaders()) {
    if (r.endings.contains(suffix)) return &r;
  }
  return nullptr;
}
}  // namespace

const PlaylistReader& playlistReaderFor(const QString& fileName) {
  const PlaylistReader* r = readerByEnding(fileName);
  return r ? *r : playlistReaders().front();
}

bool isPlaylistName(const QString& fileName) { return readerByEnding(fileName) != nullptr; }

QString playlistPatterns() {
  QStringList patterns;
  for (const PlaylistReader& r : playlistReaders()) {
    for (const QString& ending : r.endings) patterns << QStringLiteral("*.") + ending;
  }
  return patterns.join(u';');
}

ForeignPlaylist readForeignPlaylist(const QString& path, int room) {
  return playlistReaderFor(path).read(path, room);
}

}  // namespace tunorama
