#include "core/linefilepair.h"

#include "core/linefile.h"
#include "core/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tunorama {

// Holds the file channel for the whole pair: the two temporary files are
// written one after the other, never both open at once.
class PairedWriteChannel {
 public:
  PairedWriteChannel() : held_(FileChannel::acquire()) {}
  ~PairedWriteChannel() {
    if (held_) FileChannel::release();
  }
  PairedWriteChannel(const PairedWriteChannel&) = delete;
  PairedWriteChannel& operator=(const PairedWriteChannel&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};

namespace {

QString reasonOf(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// 0, or the errno of the first failing write.
int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= size_t(n);
  }
  return 0;
}

// Writes, syncs and closes fd; 0 or the first errno.
int finish(int fd, const QByteArray& bytes) {
  int err = writeAll(fd, bytes.constData(), size_t(bytes.size()));
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

std::optional<QByteArray> readWhole(const QByteArray& path, int& err) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  QByteArray bytes;
  char buf[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, n);
  }
  ::close(fd);
  return bytes;
}

// A file beside a target under a fresh hidden name (".name.1a2b3c4d"),
// removed when this goes away unless release() was called.
class SideFile {
 public:
  SideFile() = default;
  SideFile(const SideFile&) = delete;
  SideFile& operator=(const SideFile&) = delete;
  ~SideFile() {
    if (!path_.isEmpty()) ::unlink(path_.constData());
  }
  const QByteArray& path() const { return path_; }
  void release() { path_.clear(); }

  // Creates the file and writes bytes into it; a replaced target's permission
  // bits carry over. 0 or an errno.
  int write(const QByteArray& target, const QByteArray& bytes) {
    struct stat st{};
    const bool existed = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode);
    int err = 0;
    const int fd = claim(target, [&](const QByteArray& p) {
      return ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }, err);
    if (fd < 0) return err;
    if (existed) ::fchmod(fd, st.st_mode & 07777);
    return finish(fd, bytes);
  }

  // Keeps the target's present content under this name: a hard link, or a
  // copy where links are not possible. 0 or an errno.
  int keep(const QByteArray& target) {
    int err = 0;
    if (claim(target, [&](const QByteArray& p) { return ::link(target.constData(), p.constData()); }, err) == 0)
      return 0;
    if (err == EEXIST) return err;  // no free name: give up rather than loop
    const auto bytes = readWhole(target, err);
    if (!bytes) return err;
    return write(target, *bytes);
  }

 private:
  // Runs make on fresh names until one is not taken; returns what make
  // returned (negative on failure, with err set).
  template <typename Make>
  int claim(const QByteArray& target, Make make, int& err) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QByteArray candidate =
          dir + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
      const int r = make(candidate);
      if (r >= 0) {
        path_ = candidate;
        return r;
      }
      err = errno;
      if (err != EEXIST) return -1;
    }
    return -1;
  }

  QByteArray path_;
};

QByteArray linesToBytes(const QStringList& lines) {
  QByteArray bytes;
  if (!lines.isEmpty()) bytes = fileStartGuard(true, lines.first());
  for (const QString& line : lines) {
    bytes += encodeFileText(line);
    bytes.append("\r\n", 2);
  }
  return bytes;
}

bool readOnly(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

}  // namespace

PairWriteResult writeLineFilePair(const QString& first, const QStringList& firstLines,
                                  const QString& second, const QStringList& secondLines) {
  PairWriteResult r;
  auto fail = [&r](const QString& path, const QString& reason) {
    r.failedPath = path;
    r.reason = reason;
    return r;
  };
  for (const QString& path : {first, second}) {
    if (path.isEmpty()) return fail(path, QStringLiteral("no file name"));
    if (readOnly(path)) return fail(path, QStringLiteral("the file is read-only"));
  }
  const PairedWriteChannel channel;
  if (!channel.held()) return fail(first, QStringLiteral("another file is being read or written"));

  const QByteArray target1 = QFile::encodeName(first);
  const QByteArray target2 = QFile::encodeName(second);
  SideFile new1, new2;
  if (const int err = new1.write(target1, linesToBytes(firstLines))) return fail(first, reasonOf(err));
  if (const int err = new2.write(target2, linesToBytes(secondLines))) return fail(second, reasonOf(err));

  // Both new files are complete. Keep the old first file until the second is
  // in place, so that it can go back.
  struct stat st{};
  const bool firstExisted = ::lstat(target1.constData(), &st) == 0;
  SideFile old1;
  if (firstExisted) {
    if (const int err = old1.keep(target1)) return fail(first, reasonOf(err));
  }
  if (::rename(new1.path().constData(), target1.constData()) != 0) return fail(first, reasonOf(errno));
  new1.release();
  if (::rename(new2.path().constData(), target2.constData()) != 0) {
    const int err = errno;
    if (firstExisted) {
      // Back goes the old first file. Should even that fail, the copy stays
      // on disk rather than being removed.
      ::rename(old1.path().constData(), target1.constData());
      old1.release();
    } else {
      ::unlink(target1.constData());
    }
    return fail(second, reasonOf(err));
  }
  new2.release();
  r.ok = true;
  return r;
}

}  // namespace tunorama
