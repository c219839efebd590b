/*
 * Describes the machine by reading small system files, and gives each answer a fallback for when a
 * file is absent or empty. The identifier digests the machine id, or a random id kept in the
 * preferences, together with the application identifier. Orientation comes from a reported value
 * if one is set, otherwise from the current screen size.
 */
#include "engine/platform/Device.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/encoding/Digest.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace engine {
namespace {

// A file that cannot be opened gives an empty string, which callers take as "unknown".
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\0')) line.pop_back();
    return line;
}

// Empty means that nothing has been reported, which differs from a reported
// DeviceOrientation::Unknown.
std::optional<DeviceOrientation>& ReportedOrientation() {
    static std::optional<DeviceOrientation> orientation;
    return orientation;
}

}  // namespace

DeviceOrientation Device::Orientation() {
    if (ReportedOrientation()) return *ReportedOrientation();
    // A square screen counts as landscape.
    return Screen::Width() >= Screen::Height() ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

void Device::SetOrientation(DeviceOrientation orientation) { ReportedOrientation() = orientation; }

void Device::ClearOrientation() { ReportedOrientation().reset(); }

std::string Device::Model() {
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // Joins the two names with a blank only when both are known, so no stray blank appears at
    // either end.
    std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    return model.empty() ? "PC" : model;
}

std::string Device::OperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    std::string pretty;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // Skips the 12 characters of "PRETTY_NAME=". The value is usually quoted: for "X 1" in
            // quotes, five characters, the next line keeps the middle three.
            pretty = line.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"') pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    return std::string(info.sysname) + " " + info.release + (pretty.empty() ? "" : " (" + pretty + ")");
}

// The result depends on Application::Identifier(), so it changes if SetIdentity gives another
// identifier between two calls.
std::string Device::UniqueIdentifier() {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) {
        // No machine id: a random one, kept in the preferences so that it stays.
        PreferenceStore& prefs = PreferenceStore::Default();
        machine = prefs.GetString("DeviceRandomId");
        if (machine.empty()) {
            std::random_device random;
            std::ostringstream hex;
            for (int i = 0; i < 4; ++i) hex << std::hex << random();
            machine = hex.str();
            prefs.SetString("DeviceRandomId", machine);
            // Saved at once, since losing this value would give the user a new identity on the
            // next run.
            prefs.Save();
        }
    }
    std::string text = Application::Identifier() + ":" + machine;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // SHA-256 gives 64 hex digits; the first 32 are kept, which is 128 bits.
    return Digest::ToHex(Digest::Sha256(bytes)).substr(0, 32);
}

}  // namespace engine
