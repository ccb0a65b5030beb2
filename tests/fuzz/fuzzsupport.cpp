// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tunorama::fuzz {
namespace {

// Holds the made path in its 8-bit form for the exit handler, which as a captureless lambda given
// to std::atexit can reach only globals.
QByteArray g_scratch;

QString makeScratchDir() {
  // tmpfs keeps hundreds of thousands of small writes off the disk.
  for (const QByteArray& base : {QByteArray("/dev/shm"), QFile::encodeName(QDir::tempPath())}) {
    QByteArray tmpl = base + "/tunorama-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so on success tmpl holds the new directory's name; on
    // failure the next base is tried.
    if (::mkdtemp(tmpl.data())) {
      g_scratch = tmpl;
      std::atexit([] { QDir(QFile::decodeName(g_scratch)).removeRecursively(); });
      return QFile::decodeName(tmpl);
    }
  }
  fail("no scratch directory");
}

}  // namespace

const QString& scratchDir() {
  // Made on the first call only; every later call returns the same directory.
  static const QString dir = makeScratchDir();
  return dir;
}

QString writeInput(const QString& name, const uint8_t* data, size_t size) {
  const QString path = scratchDir() + QLatin1Char('/') + name;
  // O_TRUNC matters because each run reuses the same name, and a shorter input must not keep the
  // previous run's tail.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot create the input file", path);
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop goes on from where it stopped; a zero or
  // negative result aborts.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) fail("cannot write the input file", path);
    done += size_t(n);
  }
  ::close(fd);
  return path;
}

QString writeInput(const QString& name, const QByteArray& bytes) {
  return writeInput(name, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

void fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.toLocal8Bit().constData());
  std::abort();
}

}  // namespace tunorama::fuzz
