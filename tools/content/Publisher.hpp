#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wobblo::content {

// Writes a content folder as a static tree for any web server or CDN: the origin written into the
// documents in place of {{origin}}, every JSON document beside a gzip copy, the version raised
// when the content differs from what was published before, and an nginx configuration for it.
//
// OUT/site/       the tree to serve at the origin
// OUT/nginx/server.conf   a server block for an nginx of your own (conf.d or sites-enabled)
// OUT/nginx/nginx.conf    the same, whole, for `nginx -p OUT/nginx -c nginx.conf` in the foreground
class Publisher {
public:
    struct Options {
        // https://HOST[:PORT] or http://HOST[:PORT]
        std::string Origin;
        // nginx's listen address ("443", "127.0.0.1:8443"); by default the origin's port.
        std::string Listen{};
        std::string Certificate = "/etc/ssl/certs/wobblo-content.pem";
        std::string CertificateKey = "/etc/ssl/private/wobblo-content.key";
        // Where the tree will be on the server; by default OUT/site on this machine.
        std::string Root{};
    };

    struct Published {
        double Version = 0;
        bool Changed = false;
        int Files = 0;
    };

    Publisher(std::filesystem::path folder, std::filesystem::path out, Options options);

    // What was published, or why nothing was (a bad origin, problems in the folder, a write failure).
    std::variant<Published, std::string> Run() const;

private:
    std::filesystem::path _folder;
    std::filesystem::path _out;
    Options _options;
};

// The origin without a trailing slash, or none when it is not an http(s) origin that can stand in
// a document and a configuration as it is.
std::optional<std::string> CleanOrigin(const std::string& origin);

// The nginx server block for a published tree.
std::string NginxServerBlock(const std::string& origin, const Publisher::Options& options, const std::string& root);

// The bytes as a gzip file (what nginx's gzip_static serves).
std::optional<std::string> Gzip(const std::string& bytes);

}  // namespace wobblo::content
