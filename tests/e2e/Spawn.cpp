#include "tests/e2e/Spawn.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

// The null-ended vector the exec family wants; `strings` must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The sanitizers' options of this run: a program under test started without them would
// report what they are told to let pass (a library's allocation kept for the process's life).
void AddSanitizerOptions(std::vector<std::string>& env) {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        const std::string prefix = std::string(name) + "=";
        const bool given = std::any_of(env.begin(), env.end(), [&](const std::string& entry) {
            return entry.starts_with(prefix);
        });
        if (value != nullptr && !given) {
            env.push_back(prefix + value);
        }
    }
}

} // namespace

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& directory, const std::filesystem::path& out,
            const std::filesystem::path& err) {
    std::vector<std::string> a = args;
    std::vector<std::string> e = env;
    AddSanitizerOptions(e);
    const std::vector<char*> argv = Pointers(a);
    const std::vector<char*> envp = Pointers(e);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}
