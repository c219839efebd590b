// The whole program's first start with a real-sized catalogue (about 15 MB, 45,000 pages in 300
// categories, every picture it names a tiny PNG of its own) served by nginx on loopback: the wall
// time from launch to the main menu and the peak memory, then the same for the start after it,
// which finds everything cached. The program runs in a process of its own, headless, and quits
// once its script saw the menu.
//
//     big-catalogue-bench [categories=300] [pages per category=150] [program]
//
// With WOBBLO_BIG_CATALOGUE_KEEP=DIR the site, the data folder and the port stay in DIR; run again
// with the same DIR, it makes only the later start, so its memory can be looked at alone (a
// program argument that is a script can start the program under heaptrack or massif).
// With WOBBLO_BENCH_FIRST_ONLY=1 only the first start and its curl peer run, for quick rounds on
// the download path.
//
// Each start's figures are printed as "@ key ours peer ratio" lines for bench/run.sh; there is no
// peer, the figures are milliseconds and megabytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenes/SampleSite.hpp"
#include "support/BigCatalogue.hpp"
#include "support/NginxServer.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Start {
    int status = -1;
    double milliseconds = 0;
    long peakKilobytes = 0;
};

Start Launch(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's log would drown the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Start start;
    const auto began = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) return start;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return start;
    start.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    start.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    start.peakKilobytes = usage.ru_maxrss;
    return start;
}

// The start's fixed waits, as bench/run.sh counts them for the start-up row: the splash intro
// (0.8 s), the wait before the switch (1 s), the scene loader's (0.5 s) and the menu's entrance
// (0.8 s) and three frames at rest that the script's wait-for-text waits out.
constexpr double kFixedWaitsMilliseconds = 3150;

void Print(const char* key, const Start& start) {
    if (start.status != 0) {
        std::printf("@\t%s\tno menu (exit %d after %.0f ms)\t-\t-\n", key, start.status, start.milliseconds);
        return;
    }
    std::printf("@\t%s\t%.0f ms, %.0f MB peak\t-\t-\n", key, start.milliseconds, start.peakKilobytes / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::BigCatalogueShape shape;
    if (argc > 1) shape.categories = std::atoi(argv[1]);
    if (argc > 2) shape.pagesPerCategory = std::atoi(argv[2]);
    const std::string program = argc > 3 ? argv[3] : WOBBLO_PROGRAM;

    const char* keep = std::getenv("WOBBLO_BIG_CATALOGUE_KEEP");
    const fs::path scratch = keep != nullptr && *keep != '\0'
                                 ? fs::absolute(keep)
                                 : fs::temp_directory_path() / ("wobblo-big-catalogue-" + std::to_string(getpid()));
    const fs::path portFile = scratch / "port";
    // A kept folder that saw a first start is cached: only the later start is made again.
    const bool laterOnly = keep != nullptr && fs::exists(portFile) && fs::exists(scratch / "data");
    int port = 0;
    if (laterOnly) {
        std::ifstream(portFile) >> port;
    } else {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        port = testsupport::FreeLoopbackPort();
    }
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    const fs::path site = scratch / "site";
    std::size_t pictures = 0;
    if (!laterOnly) {
        testsupport::PrepareSampleSite(site, origin);
        pictures = testsupport::WriteBigCatalogue(site, origin, shape).size();
    }
    std::fprintf(stderr, "%d pages in %d categories, %zu pictures of theirs, %.1f MB of catalogue\n",
                 shape.categories * shape.pagesPerCategory, shape.categories, pictures,
                 static_cast<double>(fs::file_size(site / "zp/coloring/JSONs/ColoringBook.json")) / 1e6);

    testsupport::NginxServer server({.root = site, .port = port});
    if (!server.Start()) {
        std::fprintf(stderr, "nginx: %s\n", server.LastError().c_str());
        return 1;
    }
    const fs::path script = scratch / "menu.txt";
    std::ofstream(script) << "wait-for-text \"Pick a picture to colour!\" 600\n";
    const std::vector<std::string> args = {"--headless", "--scene", "Splash", "--data-dir", (scratch / "data").string(),
                                           "--content-origin", origin, "--script", script.string()};
    const double catalogueMegabytes =
        static_cast<double>(fs::file_size(site / "zp/coloring/JSONs/ColoringBook.json")) / (1024.0 * 1024.0);
    auto printLater = [&](const Start& later) {
        Print("big-catalogue-later", later);
        if (later.status != 0) return;
        std::printf("@\tbig-catalogue-later-work\t%.0f ms work (%.0f ms wall)\t-\t%.0f\n",
                    later.milliseconds - kFixedWaitsMilliseconds, later.milliseconds,
                    later.milliseconds - kFixedWaitsMilliseconds);
        // bench/run.sh sets it against the sample's start-up peak.
        std::printf("@\tbig-catalogue-peak\t%.0f\t%.1f\t-\n", later.peakKilobytes / 1024.0, catalogueMegabytes);
    };
    if (laterOnly) {
        const Start later = Launch(program, args);
        server.Stop();
        printLater(later);
        return later.status == 0 ? 0 : 1;
    }

    const Start first = Launch(program, args);
    int fetched = 0;
    const auto log = server.AccessLog();
    for (const auto& entry : log) fetched += entry.path.starts_with("/zp/big/") ? 1 : 0;
    std::fprintf(stderr, "the first start fetched %d of the %zu pictures\n", fetched, pictures);
    const char* firstOnly = std::getenv("WOBBLO_BENCH_FIRST_ONLY");
    const bool laterToo = firstOnly == nullptr || std::string(firstOnly) != "1";
    const Start later = laterToo ? Launch(program, args) : Start{};

    // The peer: curl fetching what the first start fetched, from the same server, many at once.
    const fs::path list = scratch / "curl.txt";
    {
        std::ofstream out(list);
        for (const auto& entry : log) out << "url = \"" << origin << entry.target << "\"\noutput = /dev/null\n";
    }
    const Start curl = Launch("/usr/bin/curl", {"--silent", "--parallel", "--config", list.string()});
    server.Stop();
    if (keep != nullptr && first.status == 0) {
        std::ofstream(portFile) << port << "\n";
    } else {
        fs::remove_all(scratch);
    }

    Print("big-catalogue-first", first);
    if (first.status == 0 && curl.status == 0) {
        std::printf("@\tbig-catalogue-first-curl\t%.0f ms\t%.0f ms (%zu requests)\t%.2f\n", first.milliseconds,
                    curl.milliseconds, log.size(), first.milliseconds / curl.milliseconds);
        // The same start with the waits that no download can shorten taken out, as the start-up
        // rows count them: what is left is fetching, storing and building the menu.
        const double work = first.milliseconds - kFixedWaitsMilliseconds;
        std::printf("@\tbig-catalogue-first-work\t%.0f ms work\t%.0f ms\t%.2f\n", work, curl.milliseconds,
                    work / curl.milliseconds);
    }
    if (laterToo) printLater(later);
    return first.status == 0 && (!laterToo || later.status == 0) ? 0 : 1;
}
