// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the largest playlist (32767 entries of realistic paths),
// each next to a plain buffered loop that reads or writes the same bytes.
#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "playlist/playlistfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tunorama;

// Paths shaped like a real music library: /home/<user>/Music/<artist>/<album>/NN - <title>.<ext>.
// Grouped: twelve tracks per album in a row, as Add Files appends a directory
// at a time. Scattered: every entry from another directory (a shuffled list).
void fillLibrary(MainWindowState& s, bool grouped) {
  static const char* const artists[] = {"The Beatles", "Björk", "Sigur Rós", "Nina Simone",
                                        "Ryuichi Sakamoto", "Daft Punk", "Motörhead"};
  static const char* const exts[] = {"mp3", "ogg", "flac", "wav", "wma"};
  QStringList names, dirs;
  for (int i = 0; i < kMaxEntries; ++i) {
    const int album = grouped ? i / 12 : i;
    dirs << QStringLiteral("/home/listener/Music/%1/Album %2 (Remastered %3)/")
                .arg(QString::fromUtf8(artists[album % 7]))
                .arg(album)
                .arg(1990 + album % 30);
    names << QStringLiteral("%1 - Track title number %2 of the album.%3")
                 .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                 .arg(i)
                 .arg(QString::fromLatin1(exts[i % 5]));
  }
  s.trackNames.assign(names);
  s.trackDirs.assign(dirs);
}

struct Fixture {
  explicit Fixture(bool grouped) {
    fillLibrary(state, grouped);
    at = {dir.path(), QStringLiteral("big.ply")};
    savePlaylist(state, at);
    path = (dir.path() + QStringLiteral("/big.ply")).toStdString();
    plainPath = (dir.path() + QStringLiteral("/plain.ply")).toStdString();
    for (int i = 0; i < state.trackNames.size(); ++i) lines.push_back(state.trackPath(i)->toStdString());
  }
  QTemporaryDir dir;
  MainWindowState state;
  PlaylistLocation at;
  std::string path, plainPath;
  std::vector<std::string> lines;  // the UTF-8 lines, so the plain loop writes the same bytes
};

Fixture& fixture(bool grouped = true) {
  static Fixture g(true), s(false);
  return grouped ? g : s;
}

void BM_LoadPlaylist(benchmark::State& st) {
  Fixture& f = fixture(st.range(0) != 0);
  MainWindowState s;
  for (auto _ : st) {
    const auto r = loadPlaylist(s, f.at);
    if (r.entries != kMaxEntries) st.SkipWithError("load incomplete");
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * QFile(QString::fromStdString(f.path)).size());
}

void BM_ReadPlainLoop(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    std::ifstream in(f.path, std::ios::binary);
    std::string line;
    size_t bytes = 0, count = 0;
    while (std::getline(in, line)) {
      bytes += line.size();
      ++count;
    }
    benchmark::DoNotOptimize(bytes);
    if (count != size_t(kMaxEntries)) st.SkipWithError("read incomplete");
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * QFile(QString::fromStdString(f.path)).size());
}

// Where the load's time goes: the line scanner alone, delivering decoded lines.
void BM_ScanLinesOnly(benchmark::State& st) {
  Fixture& f = fixture();
  const QString path = QString::fromStdString(f.path);
  for (auto _ : st) {
    qsizetype chars = 0;
    scanLines(path, [&](const QString& line) {
      chars += line.size();
      return true;
    });
    benchmark::DoNotOptimize(chars);
  }
}

// A plain loop that, like the load, keeps every line it read.
void BM_ReadKeepLinesLoop(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    std::ifstream in(f.path, std::ios::binary);
    std::vector<std::string> kept;
    std::string line;
    while (std::getline(in, line)) kept.push_back(line);
    if (kept.size() != size_t(kMaxEntries)) st.SkipWithError("read incomplete");
  }
}

void BM_SavePlaylist(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    const auto r = savePlaylist(f.state, f.at);
    if (r.status != PlaylistSaveStatus::Saved) st.SkipWithError("save failed");
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * QFile(QString::fromStdString(f.path)).size());
}

void BM_WritePlainLoop(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    std::ofstream out(f.plainPath, std::ios::binary | std::ios::trunc);
    for (const std::string& line : f.lines) {
      out << line;
      out.write("\r\n", 2);
    }
    out.close();
    if (!out) st.SkipWithError("write failed");
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * QFile(QString::fromStdString(f.plainPath)).size());
}

}  // namespace

BENCHMARK(BM_LoadPlaylist)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKeepLinesLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlaylist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
