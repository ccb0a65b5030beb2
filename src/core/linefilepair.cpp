// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/linefilepair.h"

#include "core/linefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tunorama {

// Holds the file channel for a whole commit: the temporary files are written
// one after the other, never two open at once.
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

// The directory part of a path with its trailing slash ("" for a bare name),
// and the name after it.
QByteArray dirOf(const QByteArray& path) { return path.left(path.lastIndexOf('/') + 1); }
QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QByteArray absolute(const QByteArray& path) {
  if (path.startsWith('/')) return path;
  return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// The file a path leads to: a symbolic link is followed (a chain of them
// too, up to the system's own limit), also when its end does not exist yet.
QByteArray followLinks(QByteArray path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
    if (n <= 0 || size_t(n) >= sizeof buf) break;
    QByteArray next(buf, n);
    path = next.startsWith('/') ? next : dirOf(path) + next;
  }
  return path;
}

// Makes a directory's entries (new names, renames, removals) durable. A file
// system that cannot sync a directory is not an error: there is nothing
// better to do.
void syncDir(const QByteArray& dir) {
  const int fd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ".<name>.<1 to 8 hex digits>": the name of a file a commit writes beside
// its target, for target name name.
bool isSideName(const QByteArray& entry, const QByteArray& name) {
  const qsizetype prefix = name.size() + 2;
  if (entry.size() <= prefix || entry.size() > prefix + 8 || entry[0] != '.' ||
      entry.mid(1, name.size()) != name || entry[prefix - 1] != '.')
    return false;
  for (qsizetype i = prefix; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The intent record of a commit whose first target is first.
QByteArray recordPathFor(const QByteArray& first) { return dirOf(first) + '.' + nameOf(first) + ".commit"; }

constexpr char kRecordHeader[] = "tunorama line-file commit";

// A record names each file by its name when it lies in the record's own
// folder, else by its full path, so that a folder moved whole keeps working.
QByteArray recordName(const QByteArray& recordDir, const QByteArray& absPath) {
  return dirOf(absPath) == recordDir ? nameOf(absPath) : absPath;
}
QByteArray fromRecordName(const QByteArray& recordDir, const QByteArray& name) {
  return name.startsWith('/') ? name : recordDir + name;
}

// A file beside a target under a fresh hidden name (".name.1a2b3c4d"),
// removed when this goes away unless release() was called.
class SideFile {
 public:
  SideFile() = default;
  SideFile(const SideFile&) = delete;
  SideFile& operator=(const SideFile&) = delete;
  ~SideFile() { discard(); }
  const QByteArray& path() const { return path_; }
  void release() { path_.clear(); }
  void discard() {
    if (!path_.isEmpty()) ::unlink(path_.constData());
    path_.clear();
  }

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
    const QByteArray dir = dirOf(target);
    const QByteArray name = nameOf(target);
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

bool readOnly(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

// Finishes the commit whose intent record is at record, if there is one:
// every temporary file it names that is still there goes onto its target.
// The record is removed afterwards. Returns whether there was a record.
bool rollForward(const QByteArray& record) {
  int err = 0;
  const auto text = readWhole(record, err);
  if (!text) return false;
  const QByteArray recordDir = dirOf(absolute(record));
  const QList<QByteArray> lines = text->split('\n');
  QSet<QByteArray> dirs;
  if (!lines.isEmpty() && lines.first() == kRecordHeader) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QList<QByteArray> pair = lines[i].split('\t');
      if (pair.size() != 2) continue;
      const QByteArray temp = fromRecordName(recordDir, QByteArray::fromPercentEncoding(pair[0]));
      const QByteArray target = fromRecordName(recordDir, QByteArray::fromPercentEncoding(pair[1]));
      // Only a commit's own temporary file, beside its own target, is moved:
      // a record never makes the program rename anything else.
      if (dirOf(temp) != dirOf(target) || !isSideName(nameOf(temp), nameOf(target))) continue;
      struct stat st{};
      if (::lstat(temp.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // already in place
      if (::rename(temp.constData(), target.constData()) == 0) dirs.insert(dirOf(target));
    }
  }
  for (const QByteArray& dir : std::as_const(dirs)) syncDir(dir);
  ::unlink(record.constData());
  syncDir(dirOf(record));
  return true;
}

// Removes the files a commit left beside target: temporary files that never
// went in place and kept copies of replaced files.
void removeSideFiles(const QByteArray& target) {
  const QByteArray dir = dirOf(target);
  const QByteArray name = nameOf(target);
  DIR* d = ::opendir(dir.isEmpty() ? "." : dir.constData());
  if (!d) return;
  QList<QByteArray> stray;
  while (const dirent* e = ::readdir(d)) {
    const QByteArray entry(e->d_name);
    if (isSideName(entry, name)) stray << dir + entry;
  }
  ::closedir(d);
  for (const QByteArray& path : std::as_const(stray)) ::unlink(path.constData());
  if (!stray.isEmpty()) syncDir(dir);
}

// One file of a commit while it is made.
struct Staged {
  QByteArray target;  // the file replaced: the given path with its links followed
  SideFile fresh;     // the new content
  SideFile old;       // the old content, kept until the commit is over
  bool existed = false;
};

}  // namespace

PairWriteResult writeLineFiles(const QList<LineFileTarget>& files) {
  PairWriteResult r;
  auto fail = [&r](const QString& path, const QString& reason) {
    r.failedPath = path;
    r.reason = reason;
    return r;
  };
  if (files.isEmpty()) {
    r.ok = true;
    return r;
  }
  for (const LineFileTarget& f : files) {
    if (f.path.isEmpty()) return fail(f.path, QStringLiteral("no file name"));
    if (readOnly(f.path)) return fail(f.path, QStringLiteral("the file is read-only"));
  }
  const PairedWriteChannel channel;
  if (!channel.held()) return fail(files.first().path, QStringLiteral("another file is being read or written"));

  // A record left by an earlier commit of these files that was cut short is
  // finished first, so that this commit's record does not take its place.
  const QByteArray record = recordPathFor(QFile::encodeName(files.first().path));
  rollForward(record);

  const qsizetype n = files.size();
  std::vector<std::unique_ptr<Staged>> staged;
  staged.reserve(size_t(n));
  for (const LineFileTarget& f : files) {
    auto s = std::make_unique<Staged>();
    s->target = absolute(followLinks(QFile::encodeName(f.path)));
    if (const int err = s->fresh.write(s->target, lineFileBytes(f.lines))) return fail(f.path, reasonOf(err));
    staged.push_back(std::move(s));
  }
  // Every new file is complete. Keep the old content of each file but the
  // last, so that it can go back should a later rename fail.
  for (qsizetype i = 0; i + 1 < n; ++i) {
    Staged& s = *staged[size_t(i)];
    struct stat st{};
    s.existed = ::lstat(s.target.constData(), &st) == 0;
    if (s.existed) {
      if (const int err = s.old.keep(s.target)) return fail(files[i].path, reasonOf(err));
    }
  }

  // The intent record: from the moment it is in place the commit counts as
  // made, and a load finishes it should the process die before the renames.
  const QByteArray recordDir = dirOf(absolute(record));
  QByteArray intent = QByteArray(kRecordHeader) + '\n';
  for (const auto& s : staged) {
    intent += recordName(recordDir, absolute(s->fresh.path())).toPercentEncoding() + '\t' +
              recordName(recordDir, s->target).toPercentEncoding() + '\n';
  }
  {
    SideFile pending;
    if (const int err = pending.write(QFile::encodeName(files.first().path), intent))
      return fail(files.first().path, reasonOf(err));
    if (::rename(pending.path().constData(), record.constData()) != 0)
      return fail(files.first().path, reasonOf(errno));
    pending.release();
  }
  syncDir(dirOf(record));

  for (qsizetype i = 0; i < n; ++i) {
    Staged& s = *staged[size_t(i)];
    if (::rename(s.fresh.path().constData(), s.target.constData()) == 0) {
      s.fresh.release();
      continue;
    }
    // A rename that fails while the process lives: the commit is taken back.
    // The new files not yet in place go first, so that a load can no longer
    // roll forward; then the old files come back. Should that fail, a kept
    // copy stays on disk rather than being removed.
    const int err = errno;
    for (qsizetype j = i; j < n; ++j) staged[size_t(j)]->fresh.discard();
    for (qsizetype j = 0; j < i; ++j) {
      Staged& back = *staged[size_t(j)];
      if (!back.existed) {
        ::unlink(back.target.constData());
      } else if (::rename(back.old.path().constData(), back.target.constData()) == 0) {
        back.old.release();
      }
    }
    ::unlink(record.constData());
    syncDir(dirOf(record));
    return fail(files[i].path, reasonOf(err));
  }
  QSet<QByteArray> dirs{dirOf(record)};
  for (const auto& s : staged) dirs.insert(dirOf(s->target));
  for (const QByteArray& dir : std::as_const(dirs)) syncDir(dir);
  ::unlink(record.constData());
  r.ok = true;
  return r;
}

PairWriteResult writeLineFilePair(const QString& first, const QStringList& firstLines,
                                  const QString& second, const QStringList& secondLines) {
  return writeLineFiles({{first, firstLines}, {second, secondLines}});
}

bool recoverLineFiles(const QStringList& paths) {
  if (paths.isEmpty()) return false;
  const bool rolled = rollForward(recordPathFor(QFile::encodeName(paths.first())));
  for (const QString& path : paths) {
    const QByteArray given = QFile::encodeName(path);
    removeSideFiles(given);
    const QByteArray target = followLinks(given);
    if (target != given) removeSideFiles(target);
  }
  return rolled;
}

}  // namespace tunorama
