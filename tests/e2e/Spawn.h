#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts `args` (looked up on the PATH when it holds no slash) with exactly `env` and this
// run's sanitizer options (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS), without a shell: standard
// input from /dev/null, standard output and error to `out` and `err`, created or emptied. An empty
// `directory` keeps the caller's. `keep`, when not -1, is a descriptor the program gets open
// even if it is marked close-on-exec. Returns the pid, or -1 when nothing started.
//
// The program gets SIGTERM when the thread that started it ends, however the test ends (a
// crash or SIGKILL included): a server left behind would hold the run's output open.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& directory, const std::filesystem::path& out,
            const std::filesystem::path& err, int keep = -1);
