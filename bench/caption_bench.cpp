// The caption lookup runs first on every 1 ms timer tick and scans every cue.
// Measured over 1000 cues (far more lines than a song has) with a position
// that matches one frame and with one that matches none, next to a plain loop
// comparing 1000 std::string frames as a floor for the same scan.
#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCues = 1000;

void fillCues(tunorama::MainWindowState& state) {
  QStringList frames, captions;
  for (int i = 0; i < kCues; ++i) {
    frames << QString::number(i);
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
// "500" matches the frame in the middle; "5000" has the same leading digits
// and no match, the common case between two cues.
BENCHMARK_CAPTURE(BM_LookupCaption, matching, "500");
BENCHMARK_CAPTURE(BM_LookupCaption, not_matching, "5000");

// Peer: the bare scan over std::string frames, last match wins, no state.
void BM_StdStringScan(benchmark::State& bs, const char* position) {
  std::vector<std::string> frames;
  for (int i = 0; i < kCues; ++i) frames.push_back(std::to_string(i));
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
BENCHMARK_CAPTURE(BM_StdStringScan, matching, "500");
BENCHMARK_CAPTURE(BM_StdStringScan, not_matching, "5000");

}  // namespace

BENCHMARK_MAIN();
