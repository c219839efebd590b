/*
 * Runs a real nginx on the loopback address for tests, in a temporary prefix folder that holds its
 * configuration, logs and scratch files. The constructor prepares the folders, Start picks a port,
 * writes the configuration, forks nginx and waits until it accepts connections, and the destructor
 * stops it and deletes the prefix. Requests are observed through the access log, whose
 * tab-separated format WriteConfig sets and AccessLog parses, so the two must change together.
 * Helpers find a free port and make a throwaway certificate with openssl.
 */
#include "support/NginxServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened reads as empty text, so logs may be asked for before nginx has
// written them.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end with its output in `log`; its exit status.
int Run(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the program has
    // been spawned.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of descriptor 1, as it makes stderr a copy of it; both streams then
    // share one log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // The p variant searches PATH, so a bare name such as openssl is enough.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait; without the retry the child would stay unreaped and status
    // would still be 0, which reads as success.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal has no exit status and gives -1, the same as one that could not
    // be spawned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Probes by connecting and hanging up at once; no request is sent, so the probe adds nothing to
// the request counts.
bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        auto tab = line.find('\t', start);
        // At the last field tab is npos, and the huge length that results is cut by substr to the
        // rest of the line. An empty line gives one empty field.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

// Binding with port 0, left by the zeroed address, lets the kernel choose; getsockname then reads
// the choice back into address. The number is in network order until ntohs.
int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no free loopback port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

TestCertificate TestCertificate::Make(const fs::path& folder, const std::string& name,
                                      const std::string& subjectAltNames) {
    fs::create_directories(folder);
    TestCertificate made{folder / (name + ".pem"), folder / (name + ".key")};
    const fs::path log = folder / (name + ".openssl.log");
    int status = Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", made.key.string(), "-out", made.certificate.string(), "-days", "2", "-subj",
                      "/CN=" + name, "-addext", "subjectAltName=" + subjectAltNames},
                     log);
    if (status != 0) throw std::runtime_error("openssl req failed: " + ReadText(log));
    return made;
}

NginxServer::NginxServer(NginxOptions options) : _options(std::move(options)) {
    std::string pattern = (fs::temp_directory_path() / "wobblo-nginx-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a prefix folder");
    _prefix = pattern;
    // nginx may read as another user when it runs as root.
    fs::permissions(_prefix, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(_prefix / "logs");
    fs::create_directories(_prefix / "tmp");
    // A root passed in by the caller is used where it is; the default one lies in the prefix and
    // is deleted with it.
    _root = _options.root ? *_options.root : _prefix / "html";
    fs::create_directories(_root);
}

NginxServer::~NginxServer() {
    // nginx must be gone first, since it still writes logs into the folder being removed.
    Stop();
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the test process.
    std::error_code ignored;
    fs::remove_all(_prefix, ignored);
}

fs::path NginxServer::Program() {
    // The environment variable wins and is taken without looking at the file; an empty value
    // counts as unset. An empty path as the result means no nginx was found, which Start reports.
    if (const char* chosen = std::getenv("WOBBLO_NGINX"); chosen != nullptr && *chosen != '\0') return chosen;
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

std::string NginxServer::Origin() const {
    return std::string(_options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port);
}

std::string NginxServer::Url(std::string_view path) const {
    std::string url = Origin();
    if (!path.starts_with('/')) url += '/';
    return url += path;
}

// relativePath must not begin with a slash: joining an absolute path would drop _root and write
// elsewhere.
void NginxServer::WriteFile(std::string_view relativePath, std::string_view content) const {
    fs::path path = _root / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void NginxServer::WriteConfig(int port) const {
    const std::string p = _prefix.string();
    std::ostringstream conf;
    // With no daemon and no master process, the forked process is itself the server, so its pid is
    // the one to watch and signal.
    conf << "daemon off;\n"
            "master_process off;\n"
            "worker_processes 1;\n"
            "pid "
         << p << "/logs/nginx.pid;\n"
         << "error_log " << p << "/logs/error.log info;\n"
         << "events { worker_connections 512; }\n"
            "http {\n"
            "  log_format wobblo '$request_method\\t$uri\\t$request_uri\\t$server_protocol\\t$status\\t"
            "$body_bytes_sent\\t$http_user_agent';\n"
            "  access_log "
         << p << "/logs/access.log wobblo;\n";
    // Without these lines nginx would use the scratch folders built into it, which a test user
    // often cannot write to.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        conf << "  " << kind << "_temp_path " << p << "/tmp/" << kind << ";\n";
    }
    conf << "  types { text/plain txt; application/json json; image/png png; image/jpeg jpg; audio/mpeg mp3; }\n"
            "  default_type application/octet-stream;\n"
            "  server {\n";
    if (_options.tls) {
        conf << "    listen 127.0.0.1:" << port << " ssl http2;\n"
             << "    ssl_certificate " << _options.tls->certificate.string() << ";\n"
             << "    ssl_certificate_key " << _options.tls->key.string() << ";\n";
    } else {
        conf << "    listen 127.0.0.1:" << port << ";\n";
    }
    conf << "    server_name localhost;\n"
         << "    root " << _root.string() << ";\n"
         << _options.serverConfig << "\n"
         << "  }\n"
            "}\n";
    std::ofstream(_prefix / "nginx.conf") << conf.str();
}

bool NginxServer::Start() {
    if (IsRunning()) return true;
    if (Program().empty()) {
        _error = "nginx is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    // A port the caller asked for gets a single attempt, as moving to another would break what
    // relies on it.
    if (_options.port) return StartOnce(*_options.port);
    // Another process may take the free port before nginx binds it; then try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (StartOnce(FreeLoopbackPort())) return true;
    }
    return false;
}

bool NginxServer::StartOnce(int port) {
    // A configuration file supplied by the caller is not told the port, so it must listen on the
    // one passed in, which is probed below.
    if (!_options.configFile) WriteConfig(port);
    const std::string program = Program().string();
    const std::string prefix = _prefix.string() + "/";
    const std::string conf = _options.configFile ? _options.configFile->string() : (_prefix / "nginx.conf").string();
    const std::string errorLog = (_prefix / "logs" / "error.log").string();
    const std::string output = (_prefix / "logs" / "stderr.log").string();
    // Built before the fork because allocating memory in the child is not async-signal-safe. The
    // -e option sends errors from before the configuration is read to errorLog too.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("-p"), const_cast<char*>(prefix.c_str()),
                            const_cast<char*>("-c"),          const_cast<char*>(conf.c_str()),
                            const_cast<char*>("-e"),          const_cast<char*>(errorLog.c_str()),
                            nullptr};
    // Forked by hand rather than spawned so that nginx is told to stop when this process dies: a
    // test that crashes or is killed by its timeout must not leave a server behind on the machine.
    // Between fork and exec only async-signal-safe calls are made, as the test may have threads.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        _error = std::string("cannot start nginx: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);  // the parent died before the line above
        // Appending keeps the output of earlier attempts. The descriptor itself closes at exec,
        // while its copies on 1 and 2 stay open for nginx.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // With WNOHANG the call returns 0 while nginx runs and its pid once it has ended. That
        // also reaps it, so this path needs no further wait.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            _error = "nginx stopped at start: " + ReadText(output) + ReadText(errorLog);
            return false;
        }
        if (Accepts(port)) {
            // Set once the port answers, so a failed attempt leaves both members alone and Start
            // can try again.
            _pid = pid;
            _port = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    // Collects the killed process, which would otherwise remain as a zombie for as long as the
    // tests run.
    waitpid(pid, nullptr, 0);
    _error = "nginx did not start listening: " + ReadText(errorLog);
    return false;
}

// Asks with SIGTERM and allows five seconds before SIGKILL. Either way the process has been reaped
// on return, so its port and files are released.
void NginxServer::Stop() {
    if (!IsRunning()) return;
    ::kill(_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The system may give the old number to another process, which a later Stop must not signal.
    _pid = -1;
}

std::vector<NginxServer::LogEntry> NginxServer::AccessLog() const {
    std::vector<LogEntry> entries;
    std::istringstream lines(ReadText(_prefix / "logs" / "access.log"));
    std::string line;
    while (std::getline(lines, line)) {
        auto f = SplitTabs(line);
        // WriteConfig logs seven fields; a line with fewer, such as one still being written, is
        // passed over.
        if (f.size() < 7) continue;
        entries.push_back({f[0], f[1], f[2], f[3], std::atoi(f[4].c_str()), std::atoll(f[5].c_str()), f[6]});
    }
    return entries;
}

// Reads and parses the whole log again on each call, so the count includes requests logged since
// the last one.
int NginxServer::CountRequests(std::string_view path) const {
    int count = 0;
    for (const LogEntry& entry : AccessLog()) count += entry.path == path ? 1 : 0;
    return count;
}

// nginx logs a request after answering it, so a client may hold the response before the line
// exists; hence the polling. More requests than count also satisfy it, and a count of 0 returns at
// once.
bool NginxServer::WaitForRequests(std::string_view path, int count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (CountRequests(path) < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string NginxServer::ErrorLog() const { return ReadText(_prefix / "logs" / "error.log"); }

}  // namespace testsupport
