// SPDX-License-Identifier: GPL-3.0-or-later
// The caption lookup runs first on every 1 ms timer tick and scans every cue.
// Measured over 1000 cues (far more lines than a song has), frames 0, 3, 6 ...
// 2997, with a position that matches one frame and with one of the same length
// that matches none, next to a plain loop comparing 1000 std::string frames as
// a floor for the same scan.
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "karaoke/cuestore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCues = 1000;


void fillCues(tunorama::MainWindowState& state) {
  QStringList frames, captions;
  for (int i = 0; i < kCues; ++i) {
    frames << QString::number(3 * i);
    captions << QStringLiteral("caption line %1").arg(i);
  }
  state.cueFrames.assign(frames);
  state.cueCaptions.assign(captions);
}

void BM_LookupCaption(benchmark::State& bs, const char* position) {
  tunorama::MainWindowState state;
  fillCues(state);
  tunorama::CueStore cues(state);
  const QString pos = QString::fromLatin1(position);
  for (auto _ : bs) {
    cues.lookupCaption(pos);
    benchmark::DoNotOptimize(state.captionDisplay.get());
  }
  bs.SetItemsProcessed(bs.iterations() * kCues);
}
// "1500" matches the frame in the middle; "1501", the common case between two
// cues, matches none and still has to be compared with every 4-digit frame.
BENCHMARK_CAPTURE(BM_LookupCaption, matching, "1500");
BENCHMARK_CAPTURE(BM_LookupCaption, not_matching, "1501");

// Peer: the bare scan over std::string frames, last match wins, no state.
void BM_StdStringScan(benchmark::State& bs, const char* position) {
  std::vector<std::string> frames;
  for (int i = 0; i < kCues; ++i) frames.push_back(std::to_string(3 * i));
  const std::string pos = position;
  for (auto _ : bs) {
    int last = -1;
    for (int i = 0; i < kCues; ++i) {
      if (frames[size_t(i)] == pos) last = i;
    }
    benchmark::DoNotOptimize(last);
  }
  bs.SetItemsProcessed(bs.iterations() * kCues);
}
BENCHMARK_CAPTURE(BM_StdStringScan, matching, "1500");
BENCHMARK_CAPTURE(BM_StdStringScan, not_matching, "1501");

}  // namespace

BENCHMARK_MAIN();
