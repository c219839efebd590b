// Content served at scale: a published tree of 10,000 pages behind the nginx configuration that
// publish writes, on loopback, with h2load playing 1,000 devices' first starts, 100 at a time: the
// version file, the main configuration, the catalogue and the first screen's pictures (the first
// twelve categories' pictures), each device asking for gzip as the program does. Next to it the
// same tree behind nginx's default configuration (Debian's http block: gzip on for HTML only).
// Then a device's later start, which asks for the version file alone.
//
//     serving-bench [devices=1000] [at once=100]
//
// Figures are printed as "@ key ours peer ratio" lines for bench/run.sh.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/Texture.hpp"
#include "support/NginxServer.hpp"
#include "tools/content/Publisher.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kCategories = 100;
constexpr int kPagesPerCategory = 100;
constexpr int kFirstScreenPictures = 12;

// The sample content with its catalogue replaced by kCategories x kPagesPerCategory pages. Every
// page has a thumbnail file of its own (a tiny one: the tree is big, a first start fetches few);
// every category a real-sized picture; the pages share one outline and region pair of the sample.
std::vector<std::string> WriteContent(const fs::path& folder) {
    fs::copy(WOBBLO_SAMPLE_CONTENT, folder, fs::copy_options::recursive);
    const fs::path catalogueFile = folder / "zp/coloring/JSONs/ColoringBook.json";
    Json sample = Json::parse(std::ifstream(catalogueFile));
    Json data = sample["Collections"][0]["CategoryData"][0]["CategoryData"][0]["Data"];
    const fs::path categoryPicture = folder / "zp/coloring/Categories/animals.png";
    engine::Texture dot(2, 2);
    dot.Fill(engine::Color(0.3f, 0.6f, 0.9f, 1));
    const auto png = engine::ImageCodec::EncodePng(dot);
    const std::string tiny(png->begin(), png->end());

    std::vector<std::string> firstScreen;
    Json collections = Json::array();
    for (int c = 0; c < kCategories; ++c) {
        const std::string folderPath = "zp/big/" + std::to_string(c);
        fs::create_directories(folder / folderPath);
        fs::copy_file(categoryPicture, folder / folderPath / "category.png");
        if (c < kFirstScreenPictures) firstScreen.push_back("/" + folderPath + "/category.png");
        Json pages = Json::array();
        for (int p = 0; p < kPagesPerCategory; ++p) {
            const std::string thumbnail = folderPath + "/" + std::to_string(p) + ".png";
            std::ofstream(folder / thumbnail, std::ios::binary) << tiny;
            pages.push_back({{"Tags", "page,number," + std::to_string(p)},
                             {"Name", "Page " + std::to_string(p + 1) + " of " + std::to_string(c + 1)},
                             {"Thumbnail", "{{origin}}/" + thumbnail},
                             {"IsFree", p % 10 == 0},
                             {"UploadDate", std::to_string(1780000000 + c * 1000 + p)},
                             {"ContentType", "ColoringBook"},
                             {"UID", "wobblo.serving." + std::to_string(c) + "." + std::to_string(p)},
                             {"PositionInList", p + 1},
                             {"Data", data}});
        }
        collections.push_back({{"Name", "Category " + std::to_string(c + 1)},
                               {"Thumbnail", "{{origin}}/" + folderPath + "/category.png"},
                               {"CategoryData", std::move(pages)}});
    }
    std::ofstream(catalogueFile, std::ios::trunc) << Json{{"Collections", std::move(collections)}}.dump() << "\n";
    return firstScreen;
}

// Debian's own nginx.conf, its http block as shipped, with one server for the tree.
void WriteDefaultConfig(const fs::path& prefix, const fs::path& site, int port) {
    fs::create_directories(prefix / "tmp");
    std::ofstream(prefix / "nginx.conf") << "daemon off;\nworker_processes auto;\npid nginx.pid;\nerror_log stderr;\n"
                                            "events { worker_connections 768; }\n"
                                            "http {\n"
                                            "    sendfile on;\n    tcp_nopush on;\n    types_hash_max_size 2048;\n"
                                            "    include /etc/nginx/mime.types;\n    default_type application/octet-stream;\n"
                                            "    access_log off;\n    gzip on;\n"
                                            "    client_body_temp_path tmp/client_body;\n    proxy_temp_path tmp/proxy;\n"
                                            "    fastcgi_temp_path tmp/fastcgi;\n    uwsgi_temp_path tmp/uwsgi;\n"
                                            "    scgi_temp_path tmp/scgi;\n"
                                            "    server { listen 127.0.0.1:"
                                         << port << "; root " << site.string() << "; }\n}\n";
}

struct Load {
    bool ok = false;
    double requestsPerSecond = 0;
    double bytes = 0;  // on the wire: headers and bodies, both ways as h2load counts them
    std::string failure;
};

// h2load over HTTP/1.1 (the published plain-http server has no HTTP/2), every client going through
// the list in order, so each runs devices / clients starts one after the other.
Load Play(const std::string& origin, const std::vector<std::string>& paths, int devices, int atOnce, const fs::path& scratch) {
    const fs::path list = scratch / "uris.txt";
    {
        std::ofstream out(list, std::ios::trunc);
        for (const std::string& path : paths) out << origin << path << "\n";
    }
    const fs::path output = scratch / "h2load.txt";
    const std::string command = "h2load --h1 -n " + std::to_string(devices * static_cast<int>(paths.size())) + " -c " +
                                std::to_string(atOnce) + " -H 'Accept-Encoding: gzip' -i " + list.string() + " >" +
                                output.string() + " 2>&1";
    Load load;
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    if (status != 0 || !std::regex_search(text, m, std::regex(R"(finished in [0-9.]+m?s, ([0-9.]+) req/s)"))) {
        load.failure = "h2load: " + text.substr(0, 400);
        return load;
    }
    load.requestsPerSecond = std::stod(m[1]);
    if (!std::regex_search(text, m, std::regex(R"(traffic: \S+ \(([0-9]+)\) total)"))) {
        load.failure = "h2load printed no traffic";
        return load;
    }
    load.bytes = std::stod(m[1]);
    std::smatch done;
    if (std::regex_search(text, done, std::regex(R"(requests: ([0-9]+) total, [0-9]+ started, [0-9]+ done, ([0-9]+) succeeded)")) &&
        done[1] != done[2]) {
        load.failure = "not every request succeeded: " + done.str();
        return load;
    }
    load.ok = true;
    return load;
}

void Row(const char* key, const std::string& ours, const std::string& theirs, double ratio) {
    std::printf("@\t%s\t%s\t%s\t%.2f\n", key, ours.c_str(), theirs.c_str(), ratio);
}

std::string Kilobytes(double bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024);
    return text;
}

std::string PerSecond(double requests) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f req/s", requests);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int devices = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int atOnce = argc > 2 ? std::atoi(argv[2]) : 100;
    const fs::path scratch = fs::temp_directory_path() / ("wobblo-serving-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // nginx started by root serves as an unprivileged user, which must be able to read the tree.
    fs::permissions(scratch, fs::perms(0755));
    const std::vector<std::string> firstScreen = WriteContent(scratch / "content");

    const int port = testsupport::FreeLoopbackPort();
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    wobblo::content::Publisher::Options options{.Origin = origin, .Listen = "127.0.0.1:" + std::to_string(port)};
    auto published = wobblo::content::Publisher(scratch / "content", scratch / "out", options).Run();
    if (auto* problem = std::get_if<std::string>(&published)) {
        std::fprintf(stderr, "publish: %s\n", problem->c_str());
        return 1;
    }
    const fs::path site = scratch / "out/site";
    const std::vector<std::string> documents = {"/zp/coloring/JSONs/Version.json", "/zp/coloring/JSONs/MainConfig.json",
                                                "/zp/coloring/JSONs/ColoringBook.json"};
    std::vector<std::string> firstStart = documents;
    firstStart.insert(firstStart.end(), firstScreen.begin(), firstScreen.end());
    std::fprintf(stderr, "%d pages, catalogue %.1f MB (%.1f MB gzipped)\n", kCategories * kPagesPerCategory,
                 static_cast<double>(fs::file_size(site / "zp/coloring/JSONs/ColoringBook.json")) / 1e6,
                 static_cast<double>(fs::file_size(site / "zp/coloring/JSONs/ColoringBook.json.gz")) / 1e6);

    struct Figures {
        Load first, documents, later;
    };
    auto measure = [&](testsupport::NginxServer& server) {
        Figures figures;
        if (!server.Start()) {
            figures.first.failure = "nginx: " + server.LastError();
            return figures;
        }
        figures.first = Play(origin, firstStart, devices, atOnce, scratch);
        figures.documents = Play(origin, documents, devices, atOnce, scratch);
        figures.later = Play(origin, {documents.front()}, devices, atOnce, scratch);
        server.Stop();
        return figures;
    };
    testsupport::NginxServer publishedServer({.port = port, .configFile = scratch / "out/nginx/nginx.conf"});
    const Figures ours = measure(publishedServer);
    WriteDefaultConfig(scratch / "default", site, port);
    testsupport::NginxServer defaultServer({.port = port, .configFile = scratch / "default/nginx.conf"});
    const Figures theirs = measure(defaultServer);
    fs::remove_all(scratch);

    for (const Load* load : {&ours.first, &ours.documents, &ours.later, &theirs.first, &theirs.documents, &theirs.later}) {
        if (!load->ok) {
            std::fprintf(stderr, "%s\n", load->failure.c_str());
            return 1;
        }
    }
    Row("serve-rate", PerSecond(ours.first.requestsPerSecond), PerSecond(theirs.first.requestsPerSecond),
        ours.first.requestsPerSecond / theirs.first.requestsPerSecond);
    Row("serve-bytes", Kilobytes(ours.first.bytes / devices), Kilobytes(theirs.first.bytes / devices),
        ours.first.bytes / theirs.first.bytes);
    Row("serve-document-bytes", Kilobytes(ours.documents.bytes / devices), Kilobytes(theirs.documents.bytes / devices),
        ours.documents.bytes / theirs.documents.bytes);
    Row("serve-later", Kilobytes(ours.later.bytes / devices), Kilobytes(theirs.later.bytes / devices),
        ours.later.bytes / theirs.later.bytes);
    return 0;
}
