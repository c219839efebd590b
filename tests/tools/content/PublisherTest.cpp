/*
 * Publishes content folders into temporary output folders and inspects the result, first as files
 * and finally through a running nginx. Publisher writes a site tree, with the origin filled in and
 * a gzip copy beside each document, and an nginx configuration next to it. Publishing again into
 * the same output shows when the version rises, so those calls depend on their order. The last
 * test joins the pieces: it serves the tree over HTTPS, fetches from it with libcurl and starts
 * the program against it.
 */
#include "tools/content/Publisher.hpp"

#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"
#include "tests/tools/content/AuthoringSupport.hpp"
#include "tools/content/PageMaker.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::TempFolder;

// This path starts at the output folder, hence the "site/" in front. The catalogue path below has
// none, so it fits both a content folder and the published site.
constexpr const char* kVersion = "site/zp/coloring/JSONs/Version.json";
constexpr const char* kCatalogue = "zp/coloring/JSONs/ColoringBook.json";

std::string Gunzip(const std::string& bytes) {
    z_stream stream{};
    // 15 asks for the largest window, and adding 16 makes zlib expect a gzip header and trailer
    // instead of its own format.
    inflateInit2(&stream, 15 + 16);
    // The whole result must fit in this one mebibyte. A larger document would not reach the end of
    // the stream and would come back as empty text.
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Everything is unpacked in a single call, so any result other than Z_STREAM_END means cut,
    // damaged or oversized data, and the caller gets an empty string.
    int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// The shipped sample's own version and number of documents: its first publish keeps them.
int SampleVersion() { return Json::parse(testing::ReadFile(WOBBLO_SAMPLE_CONTENT "/zp/coloring/JSONs/Version.json"))["ver"].get<int>(); }
int SampleDocuments() {
    int count = 0;
    for (const fs::path& file : testing::FilesBelow(WOBBLO_SAMPLE_CONTENT)) count += file.extension() == ".json" ? 1 : 0;
    return count;
}

double PublishedVersion(const TempFolder& out) { return Json::parse(testing::ReadFile(out / kVersion))["ver"].get<double>(); }

// Returns a value, so it cannot use the ASSERT macros, which return nothing. A refusal is recorded
// as a failure, and the caller goes on with an empty Published.
Publisher::Published Publish(const fs::path& folder, const fs::path& out, const std::string& origin) {
    auto result = Publisher(folder, out, {.Origin = origin}).Run();
    if (auto* problem = std::get_if<std::string>(&result)) ADD_FAILURE() << *problem;
    return std::holds_alternative<Publisher::Published>(result) ? std::get<Publisher::Published>(result) : Publisher::Published{};
}

TEST(Publisher, WritesTheOriginIntoEveryDocumentBesideAGzipCopy) {
    TempFolder out;
    // The origin is given with a slash at its end; the address of fish.png checked below must
    // still have just one slash after the host.
    Publisher::Published published = Publish(WOBBLO_SAMPLE_CONTENT, out.Path(), "https://cdn.example.org/");
    EXPECT_EQ(published.Version, SampleVersion());
    int documents = 0;
    for (const fs::path& file : testing::FilesBelow(out / "site")) {
        // A copy such as Version.json.gz has the extension ".gz" and is skipped here; it is
        // checked together with its document.
        if (file.extension() != ".json") continue;
        ++documents;
        std::string text = testing::ReadFile(out / "site" / file);
        EXPECT_EQ(text.find("{{origin}}"), std::string::npos) << file;
        EXPECT_EQ(Gunzip(testing::ReadFile(out / "site" / (file.string() + ".gz"))), text) << file;
    }
    EXPECT_EQ(documents, SampleDocuments());
    EXPECT_NE(testing::ReadFile(out / "site" / kCatalogue).find("\"https://cdn.example.org/zp/coloring/Thumbnails/fish.png\""), std::string::npos);
    EXPECT_EQ(testing::ReadFile(out / "site/zp/coloring/Pages/fish_region.png"), testing::ReadFile(WOBBLO_SAMPLE_CONTENT "/zp/coloring/Pages/fish_region.png"));
    std::string server = testing::ReadFile(out / "nginx/server.conf");
    // An https origin without a port listens on 443, and the server name is the host alone,
    // without scheme or slash.
    EXPECT_NE(server.find("listen 443 ssl http2;"), std::string::npos) << server;
    EXPECT_NE(server.find("server_name cdn.example.org;"), std::string::npos) << server;
}

// A folder of one small page, made the way a content maker would.
void SmallFolder(const TempFolder& content) {
    fs::path art = testing::Drawing(content / "art.png", 240, 180, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 4);
        cairo_rectangle(cr, 30, 30, 180, 120);
        cairo_stroke(cr);
    });
    // The fields are filled by position: drawing, name, category, free, tags and time.
    auto made = PageMaker(content.Path()).Make({art, "Box", "Shapes", true, "box", 1760000000});
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(made));
    // The drawing goes away again so that the folder holds only what PageMaker wrote.
    fs::remove(art);
}

TEST(Publisher, RaisesTheVersionOnlyWhenTheContentChanged) {
    TempFolder content, out;
    SmallFolder(content);
    // The calls build on each other through the shared output folder: the first gives 1, the same
    // content again stays at 1, a renamed category gives 2, and another origin gives 3.
    EXPECT_EQ(Publish(content.Path(), out.Path(), "https://cdn.example.org").Version, 1);
    Publisher::Published again = Publish(content.Path(), out.Path(), "https://cdn.example.org");
    EXPECT_EQ(again.Version, 1);
    EXPECT_FALSE(again.Changed);

    Json catalogue = Json::parse(testing::ReadFile(content / kCatalogue));
    // Only the catalogue is edited and the folder's own Version.json is left alone, so the rise to
    // 2 must come from comparing with the last publish.
    catalogue["Collections"][0]["Name"] = "Lovely Shapes";
    testing::WriteFile(content / kCatalogue, catalogue.dump(2));
    Publisher::Published changed = Publish(content.Path(), out.Path(), "https://cdn.example.org");
    EXPECT_TRUE(changed.Changed);
    EXPECT_EQ(PublishedVersion(out), 2);
    EXPECT_EQ(Publish(content.Path(), out.Path(), "https://other.example.org").Version, 3) << "every address changed";
    EXPECT_FALSE(fs::exists(out / "site.old"));
    EXPECT_FALSE(fs::exists(out / "site.next"));
}

TEST(Publisher, RefusesABadOriginAndAFolderWithProblems) {
    TempFolder content, out;
    // Each entry breaks the form in its own way: no scheme, a wrong scheme, no host, a path, a
    // quote with a semicolon, a space. The host ends up in the nginx configuration, where such
    // characters would change its meaning.
    for (const char* origin : {"cdn.example.org", "ftp://cdn.example.org", "https://", "https://cdn.example.org/kids",
                               "https://cdn.example.org\"; evil", "https://a b"}) {
        auto result = Publisher(WOBBLO_SAMPLE_CONTENT, out.Path(), {.Origin = origin}).Run();
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << origin;
        EXPECT_NE(std::get<std::string>(result).find("is not an origin"), std::string::npos) << origin;
    }
    fs::copy(WOBBLO_SAMPLE_CONTENT, content.Path(), fs::copy_options::recursive);
    // The catalogue still names this thumbnail, so the refusal has to say which file is absent.
    fs::remove(content / "zp/coloring/Thumbnails/fish.png");
    auto result = Publisher(content.Path(), out.Path(), {.Origin = "https://cdn.example.org"}).Run();
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("Thumbnails/fish.png"), std::string::npos) << std::get<std::string>(result);
    auto inside = Publisher(content.Path(), content / "out", {.Origin = "https://cdn.example.org"}).Run();
    TempFolder linked;
    // A small valid folder is used here, so that the link is the only thing to object to.
    SmallFolder(linked);
    fs::create_symlink("/etc/hostname", linked / "zp/coloring/Pages/hostname.png");
    auto link = Publisher(linked.Path(), out.Path(), {.Origin = "https://cdn.example.org"}).Run();
    ASSERT_TRUE(std::holds_alternative<std::string>(link));
    EXPECT_NE(std::get<std::string>(link).find("zp/coloring/Pages/hostname.png is a symbolic link"), std::string::npos)
        << std::get<std::string>(link);
    EXPECT_TRUE(std::holds_alternative<std::string>(inside));
    // Checked after all the refusals, since every one of them must leave the output folder
    // untouched.
    EXPECT_TRUE(testing::FilesBelow(out.Path()).empty());
}

// The numbers stay 0 when the transfer fails, so a failed connection shows up as a wrong status.
struct Answer {
    long status = 0;
    long httpVersion = 0;
    std::string headers;
    std::string body;
};

// libcurl may deliver one answer in several pieces, so each is appended. Returning anything but
// the number of bytes received would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// One GET through libcurl trusting only the test's authority, asking for gzip but not unpacking it.
Answer Get(const std::string& url, const fs::path& authority) {
    Answer answer;
    CURL* curl = curl_easy_init();
    // Sent as a plain header, because libcurl's own option for encodings would unpack the body,
    // and the test wants to run the packed bytes through Gunzip.
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, authority.c_str());
    // HTTP/2 is only offered during the TLS handshake and libcurl may settle for 1.1, which is why
    // the version actually used is recorded.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_2TLS);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        curl_easy_getinfo(curl, CURLINFO_HTTP_VERSION, &answer.httpVersion);
    }
    // The header list is not copied by libcurl, so it may be freed only once the transfer is over.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

class PublishedOverHttps : public testsupport::ScriptRunTest {};

TEST_F(PublishedOverHttps, NginxServesThePublishedTreeAndTheProgramStartsFromIt) {
    TempFolder out;
    // nginx started by root serves as an unprivileged user, which must be able to read the tree.
    fs::permissions(out.Path(), fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::add);
    auto certificate = testsupport::TestCertificate::Make(out.Path(), "cdn");
    // The port must be known before publishing, because it goes into the addresses in the
    // documents as well as into the address nginx listens on.
    const int port = testsupport::FreeLoopbackPort();
    const std::string origin = "https://127.0.0.1:" + std::to_string(port);
    Publisher::Options options{.Origin = origin, .Listen = "127.0.0.1:" + std::to_string(port),
                               .Certificate = certificate.certificate.string(), .CertificateKey = certificate.key.string()};
    auto result = Publisher(WOBBLO_SAMPLE_CONTENT, out.Path(), options).Run();
    ASSERT_TRUE(std::holds_alternative<Publisher::Published>(result)) << std::get<std::string>(result);

    testsupport::NginxServer server({.port = port, .configFile = out / "nginx/nginx.conf"});
    ASSERT_TRUE(server.Start()) << server.LastError();

    Answer version = Get(origin + "/zp/coloring/JSONs/Version.json", certificate.certificate);
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.httpVersion, CURL_HTTP_VERSION_2_0);
    // HTTP/2 sends header names in lower case, which this case-sensitive search relies on.
    EXPECT_NE(version.headers.find("content-encoding: gzip"), std::string::npos) << version.headers;
    EXPECT_NE(version.headers.find("cache-control: no-cache"), std::string::npos) << version.headers;
    EXPECT_EQ(Json::parse(Gunzip(version.body))["ver"], SampleVersion());
    Answer picture = Get(origin + "/zp/coloring/Thumbnails/fish.png", certificate.certificate);
    EXPECT_EQ(picture.status, 200);
    // Pictures may be kept for 86400 seconds, one day, whereas the version document above has to
    // be checked again on each use.
    EXPECT_NE(picture.headers.find("cache-control: public, max-age=86400"), std::string::npos) << picture.headers;
    // libcurl removes the "/../" before sending, so the server is asked for /nginx/nginx.conf. The
    // configuration lies beside the site folder and not in it, hence 404.
    EXPECT_EQ(Get(origin + "/../nginx/nginx.conf", certificate.certificate).status, 404);

    // The program gets the test's certificate as its authority, since it connects to the same
    // server as the requests above.
    EXPECT_EQ(Run(WriteScript("start-up.txt"), "Splash", {"--content-origin", origin, "--ca-file", certificate.certificate.string()}), 0);
}

}  // namespace
}  // namespace wobblo::content
