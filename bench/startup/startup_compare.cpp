// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Start-up comparison: process start to first shown frame, and peak resident memory, of
// `lumedra` against the minimal Qt Widgets program, run alternately so both see the same
// machine state. Both quit after their first painted frame (LUMEDRA_BENCH_FIRST_FRAME) and
// write that moment to LUMEDRA_BENCH_MARK_FILE, so neither one's exit is counted.
//
//   bench_startup [--runs N] [--check] [--home DIR] [--end first-frame|shell] <lumedra> <minimal>
//
// --home uses a prepared home folder (kept afterwards) instead of a fresh empty one.
// --end shell ends `lumedra`'s run at the first frame that shows the shell with its clients
// (a kept session in DIR is needed; see run_shell.sh); the floor is unchanged.
//
// Prints medians and ratios; with --check exits 1 when a ratio misses its target
// (time <= 2.0, memory <= 1.6). Exits 2 when a program fails to run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Sample {
    double ms;
    long maxRssKb;
};

bool runOnce(const std::string &program, const std::string &home, const char *endMark, Sample &out)
{
    std::vector<std::string> envStore;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "HOME=", 5) == 0 || std::strncmp(*e, "XDG_CONFIG_HOME=", 16) == 0
            || std::strncmp(*e, "XDG_DATA_HOME=", 14) == 0)
            continue;
        envStore.emplace_back(*e);
    }
    envStore.push_back(std::string("LUMEDRA_BENCH_FIRST_FRAME=") + endMark);
    const std::string markFile = home + "/frame-mark";
    std::remove(markFile.c_str());
    envStore.push_back("LUMEDRA_BENCH_MARK_FILE=" + markFile);
    envStore.push_back("HOME=" + home);
    envStore.push_back("XDG_CONFIG_HOME=" + home + "/config");
    envStore.push_back("XDG_DATA_HOME=" + home + "/data");
    std::vector<char *> envp;
    for (auto &s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string prog = program;
    char *argv[] = {prog.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s exited abnormally (status %d)\n", program.c_str(), status);
        return false;
    }
    long long markNs = 0;
    if (std::FILE *f = std::fopen(markFile.c_str(), "r")) {
        if (std::fscanf(f, "%lld", &markNs) != 1)
            markNs = 0;
        std::fclose(f);
    }
    if (markNs <= 0) {
        std::fprintf(stderr, "%s wrote no first-frame mark\n", program.c_str());
        return false;
    }
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    out.ms = double(markNs - startNs) / 1e6;
    out.maxRssKb = usage.ru_maxrss;
    return true;
}

template<typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    bool check = false;
    std::string givenHome;
    std::string end = "first-frame";
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--check")
            check = true;
        else if (a == "--home" && i + 1 < argc)
            givenHome = argv[++i];
        else if (a == "--end" && i + 1 < argc)
            end = argv[++i];
        else
            programs.push_back(a);
    }
    if (programs.size() != 2 || (end != "first-frame" && end != "shell")) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--check] [--home DIR] [--end first-frame|shell] "
                             "<lumedra> <minimal>\n");
        return 2;
    }
    const char *appEnd = end == "first-frame" ? "1" : end.c_str();

    char tmpl[] = "/tmp/lumedra-bench-XXXXXX";
    const char *home = givenHome.empty() ? mkdtemp(tmpl) : givenHome.c_str();
    if (!home) {
        std::perror("mkdtemp");
        return 2;
    }

    std::vector<double> appMs, minMs;
    std::vector<long> appKb, minKb;
    Sample s{};
    // One warm-up of each so the first measured run does not pay for a cold page cache.
    if (!runOnce(programs[0], home, appEnd, s) || !runOnce(programs[1], home, "1", s))
        return 2;
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(programs[0], home, appEnd, s))
            return 2;
        appMs.push_back(s.ms);
        appKb.push_back(s.maxRssKb);
        if (!runOnce(programs[1], home, "1", s))
            return 2;
        minMs.push_back(s.ms);
        minKb.push_back(s.maxRssKb);
    }
    if (givenHome.empty()) {
        std::string cleanup = std::string("rm -rf '") + home + "'";
        if (std::system(cleanup.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", home);
    }

    const double tApp = median(appMs), tMin = median(minMs);
    const long mApp = median(appKb), mMin = median(minKb);
    const double tRatio = tApp / tMin, mRatio = static_cast<double>(mApp) / static_cast<double>(mMin);
    std::printf("runs: %d (medians); lumedra ends at %s\n", runs,
                end == "shell" ? "the first frame of the shell showing its clients" : "its first frame");
    std::printf("%-10s %12s %14s\n", "program", "end mark", "peak memory");
    std::printf("%-10s %9.1f ms %11ld KiB\n", "lumedra", tApp, mApp);
    std::printf("%-10s %9.1f ms %11ld KiB\n", "minimal", tMin, mMin);
    std::printf("ratio      %9.2f    %11.2f     (targets: time <= 2.00, memory <= 1.60)\n", tRatio, mRatio);
    if (check && (tRatio > 2.0 || mRatio > 1.6)) {
        std::fprintf(stderr, "start-up target missed\n");
        return 1;
    }
    return 0;
}
