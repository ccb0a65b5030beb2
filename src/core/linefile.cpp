// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/linefile.h"

#include "core/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tunorama {
namespace {
bool g_channelBusy = false;
constexpr size_t kBlock = 64 * 1024;

// The length of the longest start of bytes that does not end inside a UTF-8
// sequence, so that a cut line does not end in a broken character.
size_t wholeCharacters(std::string_view bytes) {
  size_t n = bytes.size();
  for (size_t back = 1; back <= 4 && back <= n; ++back) {
    const unsigned char c = static_cast<unsigned char>(bytes[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? n - back : n;
  }
  return n;
}

}  // namespace

bool FileChannel::busy() { return g_channelBusy; }
bool FileChannel::acquire() {
  if (g_channelBusy) return false;
  g_channelBusy = true;
  return true;
}
void FileChannel::release() { g_channelBusy = false; }

// Holds the channel and a descriptor open for reading for one operation.
class ChannelLease {
 public:
  explicit ChannelLease(const QString& path) {
    if (!FileChannel::acquire()) return;
    held_ = true;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) return;
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever;
    // with it, a FIFO or device opens at once and is refused below.
    fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return;
    struct stat st{};
    const int flags = ::fcntl(fd_, F_GETFL);
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~ChannelLease() {
    if (fd_ >= 0) ::close(fd_);
    if (held_) FileChannel::release();
  }
  ChannelLease(const ChannelLease&) = delete;
  ChannelLease& operator=(const ChannelLease&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Bytes read into buf, 0 at the end, -1 on an error. A UTF-8 byte-order
  // mark at the start of the file is dropped: a regular file's first read
  // returns a whole block, so the mark is never split across two reads.
  ssize_t read(char* buf, size_t n) {
    ssize_t r = readRaw(buf, n);
    if (r > 0 && !anyBytes_) {
      anyBytes_ = true;
      if (r >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) {
        r -= 3;
        std::memmove(buf, buf + 3, size_t(r));
        if (r == 0) r = readRaw(buf, n);
      }
    }
    return r;
  }
  // Whether the file held any byte, a byte-order mark included.
  bool anyBytes() const { return anyBytes_; }

  // The same, keeping a byte-order mark.
  ssize_t readRaw(char* buf, size_t n) {
    for (;;) {
      const ssize_t r = ::read(fd_, buf, n);
      if (r < 0 && errno == EINTR) continue;
      return r;
    }
  }

  bool held_ = false;
  bool anyBytes_ = false;
  int fd_ = -1;
};

QByteArray fileStartGuard(bool atStart, const QString& text) {
  // Readers drop one byte-order mark at the start of a file; a text that
  // itself begins with U+FEFF gets one in front, so it reads back whole.
  return atStart && text.startsWith(QChar(0xFEFF)) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
}

QByteArray lineFileBytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += fileStartGuard(bytes.isEmpty(), line) + encodeFileText(line);
    bytes.append("\r\n", 2);
  }
  return bytes;
}

LineWriter::LineWriter() = default;
LineWriter::~LineWriter() { close(); }

bool LineWriter::open(const QString& path) {
  if (file_) return false;  // this writer already holds the channel
  if (!FileChannel::acquire()) return false;
  const QFileInfo info(path);
  // A read-only file is not replaced, even where the directory would allow it,
  // and even for root, who could write it anyway.
  const bool readOnly =
      info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
  if (path.isEmpty() || info.isDir() || readOnly) {
    FileChannel::release();
    return false;
  }
  auto f = std::make_unique<QSaveFile>(path);
  if (!f->open(QIODevice::WriteOnly)) {
    FileChannel::release();
    return false;
  }
  file_ = std::move(f);
  return true;
}

bool LineWriter::writeLine(const QString& text) {
  if (!file_) return false;
  QByteArray bytes = fileStartGuard(!wroteAny_, text) + encodeFileText(text);
  wroteAny_ = true;
  bytes.append("\r\n", 2);
  if (file_->write(bytes) != bytes.size()) {
    file_->cancelWriting();
    return false;
  }
  return true;
}

bool LineWriter::close() {
  if (!file_) return true;
  // The last buffered lines reach the file only here. QSaveFile's commit
  // ignores a failure of that final flush (a full disk, a file-size limit)
  // and would put the cut-off file in place of the old one, so flush first.
  if (!file_->flush()) file_->cancelWriting();
  const bool ok = file_->commit();
  file_.reset();
  FileChannel::release();
  return ok;
}

bool scanLines(const QString& path, const LineHandler& onLine, LineLimit limit) {
  return scanLineFile(path, onLine, limit) == ScanEnd::Complete;
}

ScanEnd scanLineFile(const QString& path, const LineHandler& onLine, LineLimit limit, LastLine last) {
  ChannelLease in(path);
  if (!in.ok()) return ScanEnd::NotOpened;

  // Bytes of the line being collected, CRs removed, never more than the
  // limit; tooLong once the line has passed it.
  std::string pending;
  bool tooLong = false;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  QString line;
  auto deliver = [&](std::string_view bytes) {
    line.resize(0);  // keeps the buffer when the handler kept no copy
    appendDecoded(line, bytes);
    return onLine(line);
  };
  for (;;) {
    const ssize_t n = in.read(buf.get(), kBlock);
    if (n < 0) return ScanEnd::ReadFailed;
    if (n == 0) {
      // Bytes after the last LF are dropped unless the caller asked for them.
      if (last == LastLine::Deliver && (!pending.empty() || tooLong) &&
          (!tooLong || limit.longer == LongLine::Cut)) {
        if (!deliver(std::string_view(pending.data(), tooLong ? wholeCharacters(pending) : pending.size())))
          return ScanEnd::Stopped;
      }
      return ScanEnd::Complete;
    }
    const char* p = buf.get();
    const char* const end = p + n;
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* stop = lf ? lf : end;
      // Most lines end in CR LF: leave that CR out before looking for others.
      const char* body = (lf && stop > p && stop[-1] == '\r') ? stop - 1 : stop;
      const bool hasCr = body > p && std::memchr(p, '\r', size_t(body - p)) != nullptr;
      if (lf && pending.empty() && !tooLong && !hasCr && size_t(body - p) <= limit.maxBytes) {
        // The whole line lies in this block: decode it in place.
        if (!deliver(std::string_view(p, size_t(body - p)))) return ScanEnd::Stopped;
      } else {
        for (const char* q = p; q < body && !tooLong;) {
          const char* cr = static_cast<const char*>(std::memchr(q, '\r', size_t(body - q)));
          const char* seg = cr ? cr : body;
          const size_t room = limit.maxBytes - pending.size();
          if (size_t(seg - q) > room) {
            pending.append(q, room);
            tooLong = true;
            break;
          }
          pending.append(q, size_t(seg - q));
          q = cr ? cr + 1 : body;
        }
        if (!lf) break;
        const bool keep = !tooLong || limit.longer == LongLine::Cut;
        const std::string_view bytes(pending.data(), tooLong ? wholeCharacters(pending) : pending.size());
        if (keep && !deliver(bytes)) return ScanEnd::Stopped;
        pending.clear();
        tooLong = false;
      }
      p = lf + 1;
    }
  }
}

namespace {
// Reads bytes from the start up to (not including) the first CR, or also the
// first LF when stopAtLf; fails for a missing or empty file.
// Reads bytes from the start up to (not including) the first CR or LF, at
// most kMaxLineBytes of them; fails for a missing or empty file. A file
// holding only a byte-order mark is not empty: its first line is empty.
std::optional<std::string> readHead(const QString& path) {
  ChannelLease in(path);
  if (!in.ok()) return std::nullopt;
  std::string head;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  for (;;) {
    const ssize_t n = in.read(buf.get(), kBlock);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    const char* b = buf.get();
    const char* stop = std::find_if(b, b + n, [](char c) { return c == '\r' || c == '\n'; });
    const size_t take = std::min(size_t(stop - b), kMaxLineBytes - head.size());
    head.append(b, take);
    if (stop != b + n || head.size() == kMaxLineBytes) break;
  }
  if (!in.anyBytes()) return std::nullopt;
  if (head.size() == kMaxLineBytes) head.resize(wholeCharacters(head));
  return head;
}
}  // namespace

std::optional<QByteArray> readFileStart(const QString& path, qsizetype maxBytes, StartMark mark) {
  ChannelLease in(path);
  if (!in.ok()) return std::nullopt;
  QByteArray bytes;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  while (bytes.size() < maxBytes) {
    const ssize_t n = mark == StartMark::Keep ? in.readRaw(buf.get(), kBlock) : in.read(buf.get(), kBlock);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buf.get(), std::min(qsizetype(n), maxBytes - bytes.size()));
  }
  return bytes;
}

std::optional<QString> readFirstLine(const QString& path) {
  auto head = readHead(path);
  if (!head) return std::nullopt;
  return decodeFileText(*head);
}

std::optional<QString> readFirstField(const QString& path) {
  auto head = readHead(path);
  if (!head) return std::nullopt;
  const QString text = decodeFileText(*head);
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.size() && text[i] == u'"') {
    const qsizetype close = text.indexOf(u'"', i + 1);
    return text.mid(i + 1, close < 0 ? -1 : close - i - 1);
  }
  qsizetype comma = text.indexOf(u',', i);
  QString field = text.mid(i, comma < 0 ? -1 : comma - i);
  while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t')) field.chop(1);
  return field;
}

}  // namespace tunorama
