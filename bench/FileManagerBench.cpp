// A batch of small pictures from nginx on loopback: the wall time of FileManager::GetImage until its
// completion callback, next to `curl --parallel` fetching the same URLs from the same server into
// files, in one run. The ratio is the number to watch; both sides write every picture to disk.
//
//     file-manager-bench [pictures=200] [rounds=7]
//
// GetImage is timed twice: without the pictures (download and store, what curl does) and with them
// (also decoding every PNG). Frames run back to back, each sleeping on the transfers' sockets, as a
// frame loop with nothing else to draw would.
//
// The cache lives in $TMPDIR. The HTTP client flushes every finished file to the disk before it
// renames it into place and curl does not, so on a real disk that flush dominates; with
// TMPDIR=/dev/shm the two compare on the network side alone.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/content/FileManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "support/NginxServer.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::NginxOptions;
using testsupport::NginxServer;

// A 96 by 96 picture with some noise in it, so that it compresses like a small drawing, not to nothing.
std::string PictureBytes(int seed) {
    engine::Texture texture(96, 96);
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const float shade = static_cast<float>((x + y + seed) % 96) / 96.0f;
            const float noise = static_cast<float>(random() % 32) / 255.0f;
            texture.SetPixel(x, y, engine::Color(shade, 1 - shade, noise, 1));
        }
    auto bytes = engine::ImageCodec::EncodePng(texture);
    return {bytes->begin(), bytes->end()};
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeCurl(const std::vector<std::string>& urls, const fs::path& folder, const std::string& caFile) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path config = folder / "urls.txt";
    {
        std::ofstream out(config);
        for (std::size_t i = 0; i < urls.size(); ++i) {
            out << "url = \"" << urls[i] << "\"\noutput = \"" << (folder / ("p" + std::to_string(i) + ".png")).string()
                << "\"\n";
        }
    }
    std::vector<std::string> args{"curl", "--parallel", "--parallel-max", "50", "--silent", "--no-progress-meter",
                                  "--fail", "--config", config.string()};
    if (!caFile.empty()) {
        args.push_back("--cacert");
        args.push_back(caFile);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = Seconds(Clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

double TimeGetImage(engine::Engine& engine, const std::vector<std::string>& urls, bool needData) {
    wobblo::FileManager::RemoveFolder(wobblo::EFileType::Image);
    wobblo::FileManager::ImageCache2 = {};
    bool done = false;
    bool failed = false;
    std::size_t delivered = 0;
    const auto start = Clock::now();
    wobblo::FileManager::Instance().GetImage(
        [&](const std::optional<wobblo::ImageList>& list) {
            done = true;
            delivered = list ? static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](const auto& t) { return t != nullptr; })) : 0;
        },
        nullptr, [&] { failed = true; }, nullptr, needData, urls);
    while (!done && !failed) {
        engine.RunFrame();
        engine::HttpClient::WaitForActivity(std::chrono::milliseconds(5));
    }
    const double elapsed = Seconds(Clock::now() - start);
    if (failed || (needData && delivered != urls.size())) return -1;
    return elapsed;
}

struct Result {
    double curl, store, decode;
};

Result Measure(engine::Engine& engine, const std::vector<std::string>& urls, const fs::path& scratch,
               const std::string& caFile, int rounds) {
    std::vector<double> curl, store, decode;
    // One round to warm the server's file cache and the TLS session setup, not counted.
    TimeCurl(urls, scratch / "curl", caFile);
    TimeGetImage(engine, urls, false);
    for (int r = 0; r < rounds; ++r) {
        curl.push_back(TimeCurl(urls, scratch / "curl", caFile));
        store.push_back(TimeGetImage(engine, urls, false));
        decode.push_back(TimeGetImage(engine, urls, true));
    }
    for (const auto* list : {&curl, &store, &decode})
        if (std::any_of(list->begin(), list->end(), [](double v) { return v < 0; })) return {-1, -1, -1};
    return {Median(curl), Median(store), Median(decode)};
}

}  // namespace

int main(int argc, char** argv) {
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    engine::Log::SetConsoleEnabled(false);

    std::string pattern = (fs::temp_directory_path() / "wobblo-fm-bench-XXXXXX").string();
    const fs::path scratch = ::mkdtemp(pattern.data());
    engine::DataFolder::Override(scratch / "data");
    const testsupport::TestCertificate certificate = testsupport::TestCertificate::Make(scratch / "tls", "bench");

    std::size_t totalBytes = 0;
    std::vector<std::string> bodies;
    for (int i = 0; i < pictures; ++i) {
        bodies.push_back(PictureBytes(i));
        totalBytes += bodies.back().size();
    }
    std::printf("%d pictures, %.1f KB on average, median of %d rounds\n", pictures,
                static_cast<double>(totalBytes) / pictures / 1024.0, rounds);
    std::printf("%-22s %10s %14s %14s %12s %12s\n", "server", "curl (s)", "GetImage (s)", "+decode (s)", "ratio", "+decode");

    int status = 0;
    for (bool https : {false, true}) {
        NginxOptions options;
        if (https) options.tls = certificate;
        NginxServer server(options);
        if (!server.Start()) {
            std::fprintf(stderr, "nginx: %s\n", server.LastError().c_str());
            return 1;
        }
        std::vector<std::string> urls;
        for (int i = 0; i < pictures; ++i) {
            const std::string path = "pages/p" + std::to_string(i) + ".png";
            server.WriteFile(path, bodies[static_cast<std::size_t>(i)]);
            urls.push_back(server.Url("/" + path));
        }
        engine::Settings::Override("ca_file", https ? certificate.certificate.string() : "");
        Result result;
        {
            engine::Engine engine(engine::EngineOptions{.virtualClock = true});
            result = Measure(engine, urls, scratch, https ? certificate.certificate.string() : "", rounds);
        }
        if (result.curl < 0) {
            std::fprintf(stderr, "a transfer failed\n");
            status = 1;
            continue;
        }
        std::printf("%-22s %10.4f %14.4f %14.4f %12.2f %12.2f\n", https ? "https (HTTP/2)" : "http (HTTP/1.1)",
                    result.curl, result.store, result.decode, result.store / result.curl, result.decode / result.curl);
        // The lines bench/run.sh gathers into its table.
        const char* scheme = https ? "https" : "http";
        std::printf("@\tfm-%s-store\t%.1f ms\t%.1f ms\t%.2f\n", scheme, result.store * 1e3, result.curl * 1e3,
                    result.store / result.curl);
        std::printf("@\tfm-%s-decode\t%.1f ms\t%.1f ms\t%.2f\n", scheme, result.decode * 1e3, result.curl * 1e3,
                    result.decode / result.curl);
    }
    engine::DataFolder::Override({});
    fs::remove_all(scratch);
    return status;
}
