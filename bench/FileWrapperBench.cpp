// Reading a file wrapper of a chain of folders N deep, and writing it back
// over its copy: each level is looked up by its name, so it costs what the
// one above did however deep it lies, and the time grows with N (Complexity
// fits it), where looking each level up by its path from the top grew with
// N squared (400 / 800 / 1,600 levels: 0.96 / 2.61 / 9.43 s). No display
// needed:
//
//   build/bench/file_wrapper_bench
#include "appkit/NSFileWrapper.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/services/NSError.h"
#include "foundation/NSURL.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of its own holding "chain", a chain of folders named "l" that
// many levels deep with a file at its foot; the folder. Made a name at a
// time, as the reader reads it.
fs::path MakeChain(int levels) {
  std::string pattern = (fs::temp_directory_path() / "chain-bench.XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  int level = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (const char* name = "chain"; levels-- >= 0; name = "l") {
    mkdirat(level, name, 0777);
    const int below = openat(level, name, O_RDONLY | O_DIRECTORY);
    close(level);
    level = below;
  }
  close(openat(level, "end", O_WRONLY | O_CREAT, 0666));
  close(level);
  return folder;
}

fw::Ref<Cocoa::NSURL> URLOf(const fs::path& path) { return fw::New<Cocoa::NSURL>("file://" + path.string()); }

void BM_ReadChain(benchmark::State& state) {
  const fs::path folder = MakeChain(int(state.range(0)));
  for (auto _ : state) {
    Cocoa::AutoreleasePool pool;
    fw::Ref<Cocoa::NSError> error;
    if (!Cocoa::NSFileWrapper(URLOf(folder / "chain"), 0, error).Id()) state.SkipWithError("the chain was not read");
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(folder);
}

void BM_WriteChain(benchmark::State& state) {
  const fs::path folder = MakeChain(int(state.range(0)));
  Cocoa::AutoreleasePool pool;
  fw::Ref<Cocoa::NSError> error;
  const auto chain = fw::New<Cocoa::NSFileWrapper>(URLOf(folder / "chain"), 0, error);
  for (auto _ : state) {
    Cocoa::AutoreleasePool written;
    if (!chain->Write(URLOf(folder / "copy"), 0, nullptr, error)) state.SkipWithError("the chain was not written");
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ReadChain)->Arg(400)->Arg(800)->Arg(1600)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteChain)->Arg(400)->Arg(800)->Arg(1600)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
