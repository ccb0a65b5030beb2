#include "playlist/playlistformats.h"

#include "playlist/playlistfile.h"

#include <QDir>
#include <QFileInfo>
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

}  // namespace

PlaylistFormat playlistFormatOf(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"m3u" || suffix == u"m3u8") return PlaylistFormat::M3u;
  if (suffix == u"pls") return PlaylistFormat::Pls;
  return PlaylistFormat::Ply;
}

bool isPlaylistName(const QString& fileName) {
  return playlistFormatOf(fileName) != PlaylistFormat::Ply ||
         QFileInfo(fileName).suffix().compare(u"ply", Qt::CaseInsensitive) == 0;
}

std::optional<QString> resolveEntry(const QString& entry, const QString& baseDir) {
  const QString text = entry.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (hasUrlScheme(text)) {
    return localPathOfUrl(QUrl(text, QUrl::TolerantMode));
  }
  if (text.front() == u'/') return text;
  return QDir::cleanPath(baseDir + u'/' + text);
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

ForeignPlaylist readForeignPlaylist(const QString& path, PlaylistFormat format, int room) {
  ForeignPlaylist out;
  const QString baseDir = QFileInfo(path).absolutePath();

  if (format != PlaylistFormat::Pls) {
    out.end = scanLineFile(path, [&](const QString& line) {
      if (line.trimmed().isEmpty() || line.front() == u'#') return true;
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
    }, kPlaylistLineLimit, LastLine::Deliver);
    if (out.full) out.end = ScanEnd::Complete;  // stopped by the limit, not by a fault
    return out;
  }

  // PLS: FileN keys of the [playlist] section (or of a file without section
  // headers), sorted by N; a key given twice keeps its last value.
  std::map<long long, QString> files;
  bool inPlaylist = true;
  out.end = scanLineFile(path, [&](const QString& raw) {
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
  }, kPlaylistLineLimit, LastLine::Deliver);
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

}  // namespace tunorama
