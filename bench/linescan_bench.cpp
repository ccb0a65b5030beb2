// SPDX-License-Identifier: GPL-3.0-or-later
// Scanning a playlist-sized line file (32767 lines, about 2 MB) with the line
// scanner, against a plain loop that only counts LF bytes, which is all that
// `wc -l` does. With `--scan FILE` the program scans one file and exits, so the
// whole process can be timed against `wc -l` with hyperfine.
#include "core/linefile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString makeFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath("lines.ply");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  for (int i = 0; i < 32767; ++i) {
    f.write(QStringLiteral("/home/listener/Music/Some Artist/Album %1/%2 - Track title.mp3\r\n")
                .arg(i % 97, 3, 10, QLatin1Char('0'))
                .arg(i, 5, 10, QLatin1Char('0'))
                .toUtf8());
  }
  return path;
}

long countLf(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY);
  static char buf[64 * 1024];
  long n = 0;
  ssize_t r;
  while ((r = ::read(fd, buf, sizeof buf)) > 0)
    for (const char* p = buf; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf + r - p)))); ++p) ++n;
  ::close(fd);
  return n;
}

void BM_LineScanner(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = makeFile(dir);
  for (auto _ : state) {
    long lines = 0;
    tunorama::scanLines(path, [&](const QString& l) {
      lines += l.size() > 0;
      return true;
    });
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_LineScanner)->Unit(benchmark::kMillisecond);

void BM_CountLfLikeWc(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(makeFile(dir));
  for (auto _ : state) benchmark::DoNotOptimize(countLf(path));
}
BENCHMARK(BM_CountLfLikeWc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) {
    long lines = 0;
    const bool ok = tunorama::scanLines(QString::fromLocal8Bit(argv[2]), [&](const QString&) {
      ++lines;
      return true;
    });
    std::printf("%ld\n", lines);
    return ok ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    const QString p = makeFile(dir);
    QFile::rename(p, QString::fromLocal8Bit(argv[2]));
    dir.remove();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
