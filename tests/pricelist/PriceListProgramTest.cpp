#include "tests/support/ScratchDirectory.h"
#include "tests/support/SpawnProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The real program working a list: what an interrupt leaves, and a list through a pipe.
namespace {

constexpr auto HangGuard = std::chrono::seconds(30);

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program with `arguments`, its standard input from `input` (a file name, a FIFO too)
// and its standard output and error into files.
pid_t Start(std::vector<std::string> arguments, const std::string& input) {
    const pid_t pid =
        spawn_test::Spawn(ZENTAVO_PROGRAM, std::move(arguments), spawn_test::EnvironmentWithout({}),
                          {.in = input, .out = "stdout.txt"});
    EXPECT_NE(pid, -1);
    return pid;
}

int WaitFor(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + HangGuard;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// Whether `pid` holds a file open in `directory` that has no name there: the new list.
bool HoldsANewList(pid_t pid, const std::filesystem::path& directory) {
    std::error_code error;
    const auto fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(directory.string() + "/", 0) == 0 &&
            (target.find("(deleted)") != std::string::npos ||
             target.find(".tmp") != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// An interrupt while the rows still come: the old file stays as it was, and nothing is left
// beside it, whichever ending signal it is.
TEST(PriceListProgram, AnInterruptLeavesTheOldFileAndNoTemporary) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ScratchDirectory scratch;
        std::ofstream("out.csv") << "old\n";
        ::chmod("out.csv", 0640);
        ASSERT_EQ(::mkfifo("rows", 0600), 0);
        // Open for writing (and reading, so that it opens without a reader) before the
        // program opens it to read, which would wait for a writer.
        const int writer = ::open("rows", O_RDWR);
        const pid_t pid = Start({"--csv", "-", "-o", "out.csv", "--locale=C"}, "rows");
        ASSERT_GE(writer, 0);
        std::string rows = "cost,price\n";
        for (int i = 0; i < 1000; ++i) {
            rows += "80,100\n";
        }
        ASSERT_EQ(::write(writer, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        const auto deadline = std::chrono::steady_clock::now() + HangGuard;
        while (!HoldsANewList(pid, scratch.Path()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(HoldsANewList(pid, scratch.Path()));
        ::kill(pid, signalNumber);
        const int status = WaitFor(pid);
        ::close(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(ReadFile("out.csv"), "old\n");
        EXPECT_EQ(scratch.Listing(),
                  (std::vector<std::string>{"out.csv", "rows", "stderr.txt", "stdout.txt"}));
        struct stat info {};
        ASSERT_EQ(::stat("out.csv", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

TEST(PriceListProgram, ReadsAListFromAPipeAndWritesItToStandardOutput) {
    ScratchDirectory scratch;
    std::ofstream("list.csv") << "Artikel;EK;Marge\n\"Tee; grün\";50;43\n";
    const pid_t pid = Start(
        {"--csv=-", "--locale=de_DE", "--column=cost=EK", "--column=margin=Marge"}, "list.csv");
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile("stderr.txt");
    EXPECT_EQ(ReadFile("stdout.txt"), "Artikel;EK;Marge;price;profit;markup;cost_pct\n"
                                      "\"Tee; grün\";50;43;87,72;37,72;75,44;57,00\n");
    EXPECT_EQ(ReadFile("stderr.txt"), "");
}

TEST(PriceListProgram, AFailedRowLeavesTheOutputFileAsItWas) {
    ScratchDirectory scratch;
    std::ofstream("out.csv") << "old\n";
    std::ofstream("list.csv") << "cost,price\n80,100\n80,1.2.3\n";
    const pid_t pid = Start({"--csv", "list.csv", "--output=out.csv", "--locale=C"}, "/dev/null");
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(ReadFile("stderr.txt"),
              "zentavo: list.csv:3:4: price: not a number this field can hold\n");
    EXPECT_EQ(ReadFile("out.csv"), "old\n");
    EXPECT_EQ(scratch.Listing(),
              (std::vector<std::string>{"list.csv", "out.csv", "stderr.txt", "stdout.txt"}));
}

} // namespace
