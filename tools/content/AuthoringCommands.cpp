/*
 * Turns command-line words into calls of PageMaker, ContentValidator and Publisher and prints what
 * came of them. RunAuthoringCommand picks the handler by the first word; each handler reads the
 * rest itself. The exit status is 0 for success, 1 when the work failed or found problems, and 2
 * when the command was written wrongly, in which case nothing has been run. Failures go to the
 * error stream, results to standard output.
 */
#include "tools/content/AuthoringCommands.hpp"

#include "tools/content/ContentValidator.hpp"
#include "tools/content/PageMaker.hpp"
#include "tools/content/Publisher.hpp"

#include <chrono>
#include <iostream>

namespace wobblo::content {

namespace {

// page LINEART.png --name NAME --category CATEGORY [--free] [--tags a,b] [--as-new] [--explain FILE.png] FOLDER
int Page(const std::vector<std::string>& args) {
    const char* usage =
        "usage: wobblo-content page LINEART.png --name NAME --category CATEGORY [--free] [--tags a,b] [--as-new] [--explain FILE.png] FOLDER\n";
    PageMaker::Request request;
    std::vector<std::string> positional;
    // Starts at 1 because args[0] is the command's own name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--free") {
            request.IsFree = true;
        } else if (arg == "--as-new") {
            request.AsNew = true;
        } else if (arg == "--explain") {
            // The comma operator prints the message and then yields 2 as the return value.
            if (i + 1 >= args.size()) return std::cerr << arg << " needs a value\n" << usage, 2;
            // Stepping i here consumes the value, so the loop does not read it again as an option
            // or a path, even if it starts with dashes.
            request.Explain = args[++i];
        } else if (arg == "--name" || arg == "--category" || arg == "--tags") {
            if (i + 1 >= args.size()) return std::cerr << arg << " needs a value\n" << usage, 2;
            // A reference to the chosen field, so one assignment serves three options; when an
            // option is repeated, the last value wins.
            std::string& into = arg == "--name" ? request.Name : arg == "--category" ? request.Category : request.Tags;
            into = args[++i];
        } else if (arg.starts_with("--")) {
            return std::cerr << "unknown option " << arg << "\n" << usage, 2;
        } else {
            positional.push_back(arg);
        }
    }
    // Exactly two paths, in this order: the drawing, then the content folder. The name and
    // category are not checked here.
    if (positional.size() != 2) return std::cerr << usage, 2;
    request.Drawing = positional[0];
    // Unix time in seconds, read once for the whole request.
    request.Now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    auto result = PageMaker(positional[1]).Make(request);
    // Empty without --explain, and the path printed after it is then empty too, so the message
    // simply ends earlier.
    const char* explained = request.Explain.empty() ? "" : ", circled in ";
    if (auto* problem = std::get_if<DrawingProblem>(&result)) {
        std::cerr << "wobblo-content: " << problem->Reason;
        if (!problem->Places.empty()) std::cerr << explained << request.Explain.string();
        return std::cerr << "\n", 1;
    }
    const auto& made = std::get<PageMaker::Made>(result);
    std::cout << (made.Replaced ? "Replaced page " : "Made page ") << made.Id << " with " << made.Areas << (made.Areas == 1 ? " area" : " areas")
              << (made.Scaled ? " (the drawing was scaled down)" : "") << ", in "
              << (made.NewCategory ? "the new category " : "the category ") << request.Category << "\n";
    // Merged areas are only a notice: the page has been made and the status stays 0.
    if (!made.Merged.empty()) {
        std::cout << made.Merged.size() << (made.Merged.size() == 1 ? " area was" : " areas were")
                  << " too small to tap and joined the neighbour beside the longest part of its line, at " << Places(made.Merged)
                  << explained << request.Explain.string() << "\n";
    }
    return 0;
}

int Validate(const std::vector<std::string>& args) {
    if (args.size() != 2) return std::cerr << "usage: wobblo-content validate FOLDER\n", 2;
    auto problems = ContentValidator(args[1]).Run();
    // The list goes to standard output and the count to the error stream, so a redirected list
    // holds only the problems.
    for (const ContentProblem& problem : problems) std::cout << problem.Line() << "\n";
    if (problems.empty()) std::cout << args[1] << ": no problems\n";
    else std::cerr << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return problems.empty() ? 0 : 1;
}

// publish FOLDER --origin URL OUT [--listen ADDRESS] [--cert FILE --key FILE] [--root DIR]
int Publish(const std::vector<std::string>& args) {
    const char* usage = "usage: wobblo-content publish FOLDER --origin URL OUT [--listen [ADDRESS:]PORT] [--cert FILE] [--key FILE] [--root DIR]\n";
    Publisher::Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            positional.push_back(arg);
            continue;
        }
        // Each option here takes a value, so it is enough to find the field it belongs to; a null
        // pointer marks an unknown option and is ruled out before the value is stored.
        std::string* into = arg == "--origin" ? &options.Origin : arg == "--listen" ? &options.Listen : arg == "--cert" ? &options.Certificate
                          : arg == "--key" ? &options.CertificateKey : arg == "--root" ? &options.Root : nullptr;
        if (!into) return std::cerr << "unknown option " << arg << "\n" << usage, 2;
        if (i + 1 >= args.size()) return std::cerr << arg << " needs a value\n" << usage, 2;
        *into = args[++i];
    }
    // The origin is written as an option but is required, as are the content folder and the output
    // folder.
    if (positional.size() != 2 || options.Origin.empty()) return std::cerr << usage, 2;
    auto result = Publisher(positional[0], positional[1], options).Run();
    if (auto* problem = std::get_if<std::string>(&result)) return std::cerr << "wobblo-content: " << *problem << "\n", 1;
    const auto& published = std::get<Publisher::Published>(result);
    std::cout << "Published " << published.Files << " files to " << positional[1] << "/site, version " << published.Version
              << (published.Changed ? "" : " (unchanged)") << "\n"
              << "nginx: " << positional[1] << "/nginx/server.conf (a server block), " << positional[1] << "/nginx/nginx.conf (whole)\n";
    return 0;
}

}  // namespace

// An empty list or an unknown command gives none, which differs from status 0, so the caller can
// tell "not mine" from "done".
std::optional<int> RunAuthoringCommand(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    if (args[0] == "page") return Page(args);
    if (args[0] == "validate") return Validate(args);
    if (args[0] == "publish") return Publish(args);
    return std::nullopt;
}

}  // namespace wobblo::content
