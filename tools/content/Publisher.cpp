/*
 * Turns a content folder into a static tree and the nginx configuration that serves it. Run checks
 * the origin, the two folders and the content, then holds the whole tree in memory with the origin
 * filled in, because the version number depends on a digest of the final bytes. Only then does it
 * write: the tree into a side folder, then the configuration, and renames put the new tree in
 * place last. A failure before those renames leaves the published tree as it was. The next run
 * compares against the version file in that tree, so the output folder must be kept between runs
 * for the number to keep rising.
 */
#include "tools/content/Publisher.hpp"

#include "engine/encoding/Digest.hpp"
#include "engine/net/StaticFileServer.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/ContentFolder.hpp"
#include "tools/content/ContentValidator.hpp"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <system_error>

namespace wobblo::content {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Every file to publish, by its path inside the folder, in a fixed order; hidden files stay home.
// A symbolic link could lead anywhere on this machine, so it stops the publish (returned in `link`).
std::vector<std::string> FilesOf(const fs::path& folder, std::string& link) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().starts_with(".")) {
            // Skipping the entry alone is not enough for a hidden folder: the walk would still go
            // into it, and the files there may have ordinary names.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        // Tested before is_regular_file, which follows links and would accept a link to a plain
        // file.
        if (it->is_symlink(error)) {
            link = it->path().lexically_relative(folder).generic_string();
            return {};
        }
        if (it->is_regular_file(error)) files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    // The walk comes in no promised order, and the digest depends on the order files are added, so
    // unsorted names could give the same content a new version.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives an empty string when the read yields nothing; Run takes that, for the published version
// file, as a first publish.
std::string Read(const fs::path& path) {
    auto bytes = engine::AtomicFile::Read(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Compares whole path components after resolving links and "..", so /a/bc is not within /a/b. A
// folder counts as within itself.
bool Within(const fs::path& inner, const fs::path& outer) {
    std::error_code error;
    fs::path a = fs::weakly_canonical(inner, error), b = fs::weakly_canonical(outer, error);
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

// A running digest over a sequence of strings. Hex finishes the context, so it is called once,
// after the last Add.
class Md5 {
public:
    Md5() : _context(EVP_MD_CTX_new(), EVP_MD_CTX_free) { EVP_DigestInit_ex(_context.get(), EVP_md5(), nullptr); }
    // The extra byte is the string's terminating zero. It marks where each string ends, so that
    // "ab" then "c" and "a" then "bc" give different digests.
    void Add(const std::string& bytes) { EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size() + 1); }
    std::string Hex() {
        std::uint8_t digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(_context.get(), digest, &length);
        return engine::Digest::ToHex(std::span<const std::uint8_t>(digest, length));
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> _context;
};

}  // namespace

std::optional<std::string> CleanOrigin(const std::string& origin) {
    std::string clean = origin;
    while (clean.ends_with("/")) clean.pop_back();
    std::size_t scheme = clean.starts_with("https://") ? 8 : clean.starts_with("http://") ? 7 : 0;
    if (scheme == 0 || clean.size() == scheme) return std::nullopt;
    // The origin goes into JSON texts and an nginx file as it is: only what a URL needs.
    for (unsigned char c : clean) {
        if (!(std::isalnum(c) || std::string_view(":/.-_~%[]").find(static_cast<char>(c)) != std::string_view::npos)) return std::nullopt;
    }
    // The program asks for fixed paths below the origin, so the tree sits at the server's root.
    std::string_view host = std::string_view(clean).substr(scheme);
    if (host.empty() || host.starts_with(":") || host.find('/') != std::string_view::npos) return std::nullopt;
    return clean;
}

// Compresses in a single call, so the output buffer has to be large enough from the start.
std::optional<std::string> Gzip(const std::string& bytes) {
    z_stream stream{};
    // 15 + 16: a gzip header rather than a bare zlib stream.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // The bound depends on the settings given to deflateInit2, so it is asked for after that call.
    // With this much room one deflate with Z_FINISH can reach the end of the stream.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the stream's memory is released on failure as well.
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string NginxServerBlock(const std::string& origin, const Publisher::Options& options, const std::string& root) {
    const bool tls = origin.starts_with("https://");
    std::string host = origin.substr(tls ? 8 : 7);
    std::string port = tls ? "443" : "80";
    // HOST:8443 splits into the host and port 8443. In a bracketed IPv6 host without a port the
    // last colon has a "]" after it, so it is part of the address and the default port stays.
    if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    std::string listen = options.Listen.empty() ? port : options.Listen;
    std::ostringstream conf;
    conf << "server {\n";
    if (tls) {
        conf << "    listen " << listen << " ssl http2;\n"
             << "    ssl_certificate " << options.Certificate << ";\n"
             << "    ssl_certificate_key " << options.CertificateKey << ";\n"
             << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
             << "    ssl_session_cache shared:wobblo:10m;\n";
    } else {
        conf << "    listen " << listen << ";\n";
    }
    // nginx drops inherited add_header lines in a location that has any of its own, which is why
    // the nosniff header is repeated in both locations below.
    conf << "    server_name " << host << ";\n"
         << "    root " << root << ";\n"
         << "    charset utf-8;\n"
         << "    charset_types application/json;\n"
         << "    add_header X-Content-Type-Options nosniff always;\n"
         << "\n"
         // The app asks for the version file at every start and the other documents when it
         // changed: caches must ask the server each time, and an unchanged file costs a 304.
         << "    location ~ \\.json$ {\n"
         << "        gzip_static on;\n"
         << "        add_header Cache-Control \"no-cache\" always;\n"
         << "        add_header X-Content-Type-Options nosniff always;\n"
         << "        add_header Vary Accept-Encoding always;\n"
         << "    }\n"
         // Pictures and sounds are kept on the device by address; a day in a CDN is plenty.
         << "    location ~ \\.(png|jpg|mp3|ogg|wav|mp4)$ {\n"
         << "        add_header Cache-Control \"public, max-age=86400\" always;\n"
         << "        add_header X-Content-Type-Options nosniff always;\n"
         << "    }\n";
    // The pattern locations above win over this prefix, so it sees only the remaining paths. A
    // request for a folder gets 404, since $uri without a slash matches files only.
    conf << "    location / { try_files $uri =404; }\n"
         << "}\n";
    return conf.str();
}

Publisher::Publisher(fs::path folder, fs::path out, Options options)
    : _folder(std::move(folder)), _out(std::move(out)), _options(std::move(options)) {}

std::variant<Publisher::Published, std::string> Publisher::Run() const {
    auto origin = CleanOrigin(_options.Origin);
    if (!origin) return "\"" + _options.Origin + "\" is not an origin (https://HOST[:PORT], no path)";
    // Checked both ways: output inside the content folder would be picked up as content, and a
    // content folder inside the output could be deleted by the swap.
    if (Within(_out, _folder) || Within(_folder, _out)) return std::string("the output folder must be outside the content folder");
    auto problems = ContentValidator(_folder).Run();
    if (!problems.empty()) {
        std::string text = std::to_string(problems.size()) + " problems in " + _folder.string() + " (see validate); the first: ";
        return text + problems.front().Line();
    }

    // The tree as it will be served, with a digest over everything but the version file.
    std::vector<std::pair<std::string, std::string>> tree;
    Md5 digest;
    std::string link;
    std::vector<std::string> files = FilesOf(_folder, link);
    if (!link.empty()) return link + " is a symbolic link: publish copies plain files only";
    for (const std::string& file : files) {
        std::string bytes = Read(_folder / file);
        // Replaced before the digest is taken, so publishing the same documents for another origin
        // counts as a change.
        if (file.ends_with(".json")) bytes = ReplaceAll(std::move(bytes), engine::StaticFileServer::kOriginToken, *origin);
        // Left out of the digest because the file is generated below. Editing only the number in
        // the content folder therefore doesn't count as new content.
        if (file != ContentPaths::VersionFile) {
            digest.Add(file);
            digest.Add(bytes);
        }
        tree.emplace_back(file, std::move(bytes));
    }
    const std::string md5 = digest.Hex();

    // Children's devices fetch again only when the number changes: raise it for new content,
    // keep it for the same content published again.
    auto number = [](const std::string& text) {
        // With exceptions off, bad JSON gives a discarded value, which is not an object, so the
        // number is 0.
        Json json = Json::parse(text, nullptr, false);
        return json.is_object() && json.contains("ver") && json["ver"].is_number() ? json["ver"].get<double>() : 0.0;
    };
    Published published;
    double source = number(Read(_folder / ContentPaths::VersionFile));
    std::string before = Read(_out / "site" / ContentPaths::VersionFile);
    Json previous = Json::parse(before, nullptr, false);
    // Nothing published yet: the folder's own number is used as it is, fraction included.
    if (before.empty()) {
        published.Version = source;
        published.Changed = true;
    } else if (previous.is_object() && previous.value("md5", "") == md5) {
        published.Version = number(before);
    } else {
        // Higher than both numbers, whichever leads: source 3.5 over published 7 gives 8, and
        // source 3.5 over published 3 gives 4.
        published.Version = std::floor(std::max(source, number(before))) + 1;
        published.Changed = true;
    }
    Json version = Json{{"ver", published.Version}, {"md5", md5}};
    // A double would be written as 8.0; whole versions are stored as integers to come out as 8.
    if (published.Version == std::floor(published.Version)) version["ver"] = static_cast<long long>(published.Version);
    for (auto& [file, bytes] : tree) {
        if (file == ContentPaths::VersionFile) bytes = version.dump(2) + "\n";
    }
    // A content folder without a version file still gets one in the tree.
    if (std::none_of(tree.begin(), tree.end(), [](const auto& entry) { return entry.first == ContentPaths::VersionFile; })) {
        tree.emplace_back(ContentPaths::VersionFile, version.dump(2) + "\n");
    }

    // Written beside the old tree and swapped in, so a server never serves half of each.
    std::error_code error;
    const fs::path next = _out / "site.next", old = _out / "site.old";
    // Files left by a run that stopped halfway would otherwise be published with the new ones.
    fs::remove_all(next, error);
    for (const auto& [file, bytes] : tree) {
        fs::create_directories((next / file).parent_path(), error);
        if (!engine::AtomicFile::Write(next / file, std::string_view(bytes))) return "cannot write " + (next / file).string();
        // Counts the documents themselves, not their gzip copies.
        ++published.Files;
        if (!file.ends_with(".json")) continue;
        auto packed = Gzip(bytes);
        if (!packed || !engine::AtomicFile::Write(next / (file + ".gz"), std::string_view(*packed))) {
            return "cannot write " + (next / (file + ".gz")).string();
        }
    }
    // The web server reads the tree as a user of its own: files 0644, folders 0755.
    fs::permissions(next, fs::perms(0755), error);
    // The walk doesn't visit its starting folder, hence the separate call for it above.
    for (auto it = fs::recursive_directory_iterator(next, error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        fs::permissions(it->path(), it->is_directory() ? fs::perms(0755) : fs::perms(0644), error);
    }
    if (error) return "cannot make " + next.string() + " readable: " + error.message();
    // Made absolute because nginx resolves a relative root against its own prefix, not the folder
    // this program ran in.
    const std::string root = _options.Root.empty() ? fs::absolute(_out / "site").lexically_normal().string() : _options.Root;
    std::string server = NginxServerBlock(*origin, _options, root);
    std::string standalone =
        "# Runs in the foreground: nginx -p " + fs::absolute(_out / "nginx").lexically_normal().string() + "/ -c nginx.conf\n"
        "daemon off;\n"
        "worker_processes auto;\n"
        "pid nginx.pid;\n"
        "error_log stderr;\n"
        "events { worker_connections 1024; }\n"
        "http {\n"
        "    include /etc/nginx/mime.types;\n"
        "    default_type application/octet-stream;\n"
        "    access_log off;\n"
        "    sendfile on;\n"
        "    client_body_temp_path tmp/client_body;\n"
        "    proxy_temp_path tmp/proxy;\n"
        "    fastcgi_temp_path tmp/fastcgi;\n"
        "    uwsgi_temp_path tmp/uwsgi;\n"
        "    scgi_temp_path tmp/scgi;\n"
        "    include server.conf;\n"
        "}\n";
    // nginx creates the last folder of each temp path itself but not its parent, so tmp has to
    // exist.
    fs::create_directories(_out / "nginx" / "tmp", error);
    if (!engine::AtomicFile::Write(_out / "nginx" / "server.conf", std::string_view(server)) ||
        !engine::AtomicFile::Write(_out / "nginx" / "nginx.conf", std::string_view(standalone))) {
        return "cannot write the nginx configuration into " + (_out / "nginx").string();
    }
    // A rename can't replace a folder that has files in it, so a leftover site.old must go first.
    fs::remove_all(old, error);
    if (fs::exists(_out / "site", error)) fs::rename(_out / "site", old, error);
    fs::rename(next, _out / "site", error);
    // Covers both renames: if the old tree could not be moved away, it blocks the second rename,
    // which then fails too.
    if (error) return "cannot move the new tree into place: " + error.message();
    fs::remove_all(old, error);
    return published;
}

}  // namespace wobblo::content
