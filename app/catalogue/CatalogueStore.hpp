#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"

namespace wobblo {

// The stored catalogues, each decoded, checked, parsed and listed once for as long as its stored
// file stays the same, and shared by everything that reads it: the picture prefetch of the
// start-up, the menu's category system and My pictures.
class CatalogueStore {
public:
    struct Catalogue {
        CategoryCollection collection;
        // Built when the root level is a non-empty array; empty otherwise.
        CatalogueLists lists;
    };

    // The catalogue stored under this configuration name; none when the main configuration does
    // not name it, it is not on the device, or it cannot be read.
    static std::shared_ptr<const Catalogue> Get(const std::string& configName);
    // Whether a non-empty document is stored under this name and passes its checks, as
    // LocalDataManager::GetConfigJson would tell, whether or not it is a catalogue. Read once with
    // Get, so asking before the catalogue is needed costs no second read of megabytes.
    static bool IsStored(const std::string& configName);
    // Starts reading the stored document ahead of a Get about to follow, unless the catalogue read
    // before is still the stored file.
    static void Prefetch(const std::string& configName);
    // A catalogue from a document's text; none when the text is not a JSON object.
    static std::shared_ptr<const Catalogue> Parse(std::string_view text, std::size_t readablePastEnd = 0);
    // How many stored documents were read and parsed in this run.
    static int Reads() { return _reads; }

private:
    // What was read for a name, with what identifies the stored file it came from.
    struct Entry {
        std::string url;
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::string checksum;
        // The file's time and size could be read, so a later look can tell whether it changed.
        bool known = false;
        std::shared_ptr<const Catalogue> catalogue;
        bool stored = false;

        bool SameFileAs(const Entry& now) const {
            return known && now.known && url == now.url && path == now.path && written == now.written &&
                   size == now.size && checksum == now.checksum;
        }
    };
    static Entry Find(const std::string& configName);
    // What identifies the stored file of that name now, without reading it; none when the main
    // configuration does not name it or it is not on the device.
    static std::optional<Entry> Locate(const std::string& configName);
    static inline std::map<std::string, Entry> _entries;
    static inline int _reads = 0;
};

}  // namespace wobblo
