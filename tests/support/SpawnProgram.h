#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

// Starting the real program as a process, for the tests that run it as its users do.
namespace spawn_test {

// The caller's environment without the variables that start with one of `dropped`, plus
// `extra`.
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string_view>& dropped,
                                                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        bool keep = true;
        for (const std::string_view prefix : dropped) {
            keep = keep && !variable.starts_with(prefix);
        }
        if (keep) {
            environment.emplace_back(variable);
        }
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Where the program's standard streams go: files by name (standard output left as the
// caller's own when it has no name), or standard output onto a descriptor.
struct Streams {
    std::string in = "/dev/null";
    std::optional<std::string> out;
    int outFd = -1;
    std::string err = "stderr.txt";
};

// `program` started with `arguments` and `environment`; -1 when it could not be started.
inline pid_t Spawn(std::string program, std::vector<std::string> arguments,
                   std::vector<std::string> environment, const Streams& streams = {}) {
    std::vector<char*> argv = {program.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    constexpr int Written = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.in.c_str(), O_RDONLY, 0);
    if (streams.outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.outFd, STDOUT_FILENO);
    } else if (streams.out) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.out->c_str(), Written,
                                         0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.err.c_str(), Written, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

} // namespace spawn_test
