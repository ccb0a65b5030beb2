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
    fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st{};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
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
  // Bytes read into buf, 0 at the end, -1 on an error.
  ssize_t read(char* buf, size_t n) {
    for (;;) {
      const ssize_t r = ::read(fd_, buf, n);
      if (r < 0 && errno == EINTR) continue;
      return r;
    }
  }

 private:
  bool held_ = false;
  int fd_ = -1;
};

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
  QByteArray bytes = encodeFileText(text);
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

bool scanLines(const QString& path, const LineHandler& onLine) {
  ChannelLease in(path);
  if (!in.ok()) return false;

  std::string pending;  // bytes of the line being collected, CRs removed
  std::unique_ptr<char[]> buf(new char[kBlock]);
  QString line;
  for (;;) {
    const ssize_t n = in.read(buf.get(), kBlock);
    if (n < 0) return false;
    if (n == 0) return true;  // bytes after the last LF are dropped
    const char* p = buf.get();
    const char* const end = p + n;
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* stop = lf ? lf : end;
      // Most lines end in CR LF: leave that CR out before looking for others.
      const char* body = (lf && stop > p && stop[-1] == '\r') ? stop - 1 : stop;
      const bool hasCr = body > p && std::memchr(p, '\r', size_t(body - p)) != nullptr;
      if (lf && pending.empty() && !hasCr) {
        // The whole line lies in this block: decode it in place.
        line.resize(0);  // keeps the buffer when the handler kept no copy
        appendDecoded(line, std::string_view(p, size_t(body - p)));
      } else {
        for (const char* q = p; q < body;) {
          const char* cr = static_cast<const char*>(std::memchr(q, '\r', size_t(body - q)));
          const char* seg = cr ? cr : body;
          pending.append(q, size_t(seg - q));
          q = cr ? cr + 1 : body;
        }
        if (!lf) break;
        line.resize(0);  // keeps the buffer when the handler kept no copy
        appendDecoded(line, pending);
        pending.clear();
      }
      if (!onLine(line)) return false;
      p = lf + 1;
    }
  }
}

namespace {
// Reads bytes from the start up to (not including) the first CR, or also the
// first LF when stopAtLf; fails for a missing or empty file.
std::optional<std::string> readHead(const QString& path, bool stopAtLf) {
  ChannelLease in(path);
  if (!in.ok()) return std::nullopt;
  std::string head;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  bool any = false;
  for (;;) {
    const ssize_t n = in.read(buf.get(), kBlock);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    any = true;
    const char* b = buf.get();
    const char* stop = std::find_if(b, b + n, [&](char c) {
      return c == '\r' || (stopAtLf && c == '\n');
    });
    head.append(b, size_t(stop - b));
    if (stop != b + n) break;
  }
  if (!any) return std::nullopt;
  return head;
}
}  // namespace

std::optional<QString> readFirstLine(const QString& path) {
  auto head = readHead(path, false);
  if (!head) return std::nullopt;
  return decodeFileText(*head);
}

std::optional<QString> readFirstField(const QString& path) {
  auto head = readHead(path, true);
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
