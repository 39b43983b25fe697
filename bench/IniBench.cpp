#include "platform/classes/INIClass.h"
#include "platform/runtime/IniEntries.h"
#include "platform/runtime/IniFile.h"

#include "tests/support/ScratchDirectory.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

// Start-up reads a settings file of N bookkeeping entries (the count, then each entry key
// three times); shutdown writes the count and the N entries back in one pass. Also: the index's
// memory for damaged shapes, and the peak memory of the costliest shapes.
namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = ".\\Zentavo.INI";

// The file as a Windows run would leave it, with a first line that marks the version so that
// every load meets a file it has not parsed yet. Its modification time is set an hour off,
// as copied files often are; the change time, which a fresh read relies on, is the kernel's.
void WriteSettings(std::int64_t entries, int version, std::time_t offset = -3600) {
    {
        std::ofstream out("Zentavo.INI", std::ios::binary | std::ios::trunc);
        out << "; version " << version % 10 << "\r\n[__Dont_Touch_Me__]\r\nSectors=" << entries
            << "\r\n";
        for (std::int64_t n = 1; n <= entries; ++n) {
            out << "Sectors_" << n << "=Family" << n << ",Item" << n << ",Type\r\n";
        }
    }
    const std::time_t modified = std::time(nullptr) + offset + version;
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

// Heap taken by the parsed index per byte of text, for the shapes of damaged files that once
// took tens of bytes per byte: empty lines, tiny sections, tiny keys, one long line.
void BM_IndexMemory(benchmark::State& state) {
    constexpr std::size_t Size = 8 * 1024 * 1024;
    std::string text;
    switch (state.range(0)) {
    case 0:
        text.assign(Size, '\n');
        break;
    case 1:
        for (std::size_t n = 0; text.size() < Size; ++n) {
            text += "[" + std::to_string(n) + "]\n";
        }
        break;
    case 2:
        text = "[S]\n";
        for (std::size_t n = 0; text.size() < Size; ++n) {
            text += std::to_string(n) + "=\n";
        }
        break;
    default:
        text = "[S]\nk=" + std::string(Size, 'x') + "\n";
        break;
    }
    double perByte = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        runtime::IniFile file(text);
        perByte =
            static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(text.size());
        benchmark::DoNotOptimize(file.Text());
    }
    state.counters["heap_per_byte"] = perByte;
}

// The shapes of the largest file that is read at all (just under 64 MB) that cost its reading
// the most memory for their size.
std::string Shape(std::int64_t shape) {
    constexpr std::size_t Limit = 64 * 1024 * 1024 - 64;
    std::string text;
    text.reserve(Limit + 64);
    const auto fill = [&text](const auto& line) {
        for (std::int64_t n = 1;; ++n) {
            const std::string next = line(n);
            if (text.size() + next.size() > Limit) {
                return n - 1;
            }
            text += next;
        }
    };
    switch (shape) {
    case 0: // distinct tiny sections
        fill([](std::int64_t n) { return "[s" + std::to_string(n) + "]\n"; });
        break;
    case 1: // distinct tiny keys in the store's own section
        text = "[__Dont_Touch_Me__]\n";
        fill([](std::int64_t n) { return "k" + std::to_string(n) + "=\n"; });
        break;
    default: { // empty entries under a count that names them all: each comes back longer
        text = "[__Dont_Touch_Me__]\nSectors=4012937\n";
        fill([](std::int64_t n) { return "Sectors_" + std::to_string(n) + "=\n"; });
        break;
    }
    }
    return text;
}

// A start-up and a shutdown on each shape, in a child process, whose peak resident memory is
// reported beside what the child held when it started and the goal of three times the file's
// size plus 40 MB above that; and how long the two took.
void BM_PeakMemory(benchmark::State& state) {
    const ScratchDirectory directory;
    std::ofstream("Zentavo.INI", std::ios::binary | std::ios::trunc) << Shape(state.range(0));
    const double size = static_cast<double>(fs::file_size("Zentavo.INI"));
    double peak = 0;
    double start = 0;
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            const long before = usage.ru_maxrss;
            [[maybe_unused]] const ssize_t sent = ::write(pipe[1], &before, sizeof before);
            const INIClass::WarningSink quiet = INIClass::SetWarningSink([](std::string_view) {});
            INIClass store;
            store.Init(FileName, 0, 0);
            store.Kill();
            ::_exit(0);
        }
        ::close(pipe[1]);
        long before = 0;
        [[maybe_unused]] const ssize_t got = ::read(pipe[0], &before, sizeof before);
        ::close(pipe[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        peak = static_cast<double>(usage.ru_maxrss) * 1024;
        start = static_cast<double>(before) * 1024;
    }
    constexpr double MB = 1024 * 1024;
    state.counters["file_mb"] = size / MB;
    state.counters["peak_mb"] = peak / MB;
    state.counters["start_mb"] = start / MB;
    state.counters["goal_mb"] = (start + 3 * size) / MB + 40;
}

// 0: distinct tiny sections, 1: distinct tiny keys, 2: empty entries under their count.
BENCHMARK(BM_PeakMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IndexMemory)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Save)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
