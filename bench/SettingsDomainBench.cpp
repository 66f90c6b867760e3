// The start's reading of a settings domain of N small entries: one GNUstep
// reads whole (the old form, braces) is read once and left as it is, and
// one it would keep nothing of (the same entries as a strings file, without
// braces) is read in one pass and replaced. Both grow with N (Complexity
// fits them), where dropping entries one scan at a time grew with N squared
// (60,000 entries, 1.38 MB: 9-12 s a start). The file lies in the defaults'
// folder, as the start finds it, so a domain GNUstep reads whole is parsed
// once, by the defaults themselves: run it in a sandboxed home:
//
//   source scripts/isolated-env; build/bench/settings_domain_bench; end_sandbox
#include "bridge/AutoreleasePool.h"
#include "corefoundation/CFPreferences.h"
#include "framework/FolderItem.h"
#include "settings/KyrSmartPreferences.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The user's own entry and N entries `"k000000" = "v000000";`, in braces or not.
std::string Entries(int count, bool braces) {
  std::string text = braces ? "{\n" : "";
  text += "\"Other User Setting\" = \"keep me\";\n";
  for (int entry = 0; entry < count; ++entry) {
    char line[40];
    std::snprintf(line, sizeof line, "\"k%06d\" = \"v%06d\";\n", entry, entry);
    text += line;
  }
  return braces ? text + "}\n" : text;
}

void ReadDomain(benchmark::State& state, bool braces) {
  const fs::path file = CoreFoundation::CFPreferences::DomainFilePath("settings_domain_bench");
  const fs::path kept = file.string() + ".corrupt";
  fs::create_directories(file.parent_path());
  const std::string contents = Entries(int(state.range(0)), braces);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(kept);
    std::ofstream(file, std::ios::binary) << contents;
    state.ResumeTiming();
    Cocoa::AutoreleasePool pool;
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(file.string())});
  }
  state.SetComplexityN(state.range(0));
  fs::remove(file);
  fs::remove(kept);
}

void BM_ReadDomainGNUstepReadsWhole(benchmark::State& state) { ReadDomain(state, true); }
void BM_MendDomainGNUstepWouldLose(benchmark::State& state) { ReadDomain(state, false); }

} // namespace

// Entry counts doubling up to near the most a domain may hold (262,144).
void EntryCounts(benchmark::internal::Benchmark* bench) {
  for (int count = 15000; count <= 240000; count *= 2) bench->Arg(count);
  bench->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_ReadDomainGNUstepReadsWhole)->Apply(EntryCounts);
BENCHMARK(BM_MendDomainGNUstepWouldLose)->Apply(EntryCounts);
BENCHMARK_MAIN();
