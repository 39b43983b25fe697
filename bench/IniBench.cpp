#include "platform/classes/INIClass.h"

#include "tests/support/ScratchDirectory.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

// Start-up reads a settings file of N bookkeeping entries (the count, then each entry key
// three times); shutdown writes the count and the N entries back in one pass.
namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = ".\\Zentavo.INI";

// The file as a Windows run would leave it, with a first line that marks the version so that
// every load meets a file it has not parsed yet. It is dated back, as a file left by the last
// run: a file changed within the current clock tick is read again on each access until the
// tick is over, which would swamp the small sizes.
void WriteSettings(std::int64_t entries, int version) {
    {
        std::ofstream out("Zentavo.INI", std::ios::binary | std::ios::trunc);
        out << "; version " << version % 10 << "\r\n[__Dont_Touch_Me__]\r\nSectors=" << entries
            << "\r\n";
        for (std::int64_t n = 1; n <= entries; ++n)
            out << "Sectors_" << n << "=Family" << n << ",Item" << n << ",Type\r\n";
    }
    const std::time_t modified = std::time(nullptr) - 3600 + version;
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ::utimensat(AT_FDCWD, "Zentavo.INI", times, 0);
}

void BM_Load(benchmark::State& state) {
    const ScratchDirectory directory;
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteSettings(state.range(0), ++version);
        state.ResumeTiming();
        INIClass store;
        store.Init(FileName, 0, 0);
        benchmark::DoNotOptimize(store.Sectors());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Save(benchmark::State& state) {
    const ScratchDirectory directory;
    WriteSettings(state.range(0), 0);
    for (auto _ : state) {
        state.PauseTiming();
        INIClass store;
        store.Init(FileName, 0, 0);
        // Shutdown then writes a new file, the first run's case.
        fs::remove("Zentavo.INI");
        state.ResumeTiming();
        store.Kill();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Load)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Save)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
