#include "app/catalogue/CatalogueStore.hpp"

#include <system_error>

#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {

namespace fs = std::filesystem;

std::shared_ptr<const CatalogueStore::Catalogue> CatalogueStore::Parse(std::string_view text, std::size_t readablePastEnd) {
    std::optional<CategoryCollection> parsed = CategoryCollection::Parse(text, readablePastEnd);
    if (!parsed) return nullptr;
    auto catalogue = std::make_shared<Catalogue>();
    catalogue->collection = std::move(*parsed);
    const SharedJson& roots = catalogue->collection.Collections;
    if (roots.is_array() && !roots.empty()) catalogue->lists = CatalogueLists::Build(roots);
    return catalogue;
}

std::shared_ptr<const CatalogueStore::Catalogue> CatalogueStore::Get(const std::string& configName) {
    return Find(configName).catalogue;
}

bool CatalogueStore::IsStored(const std::string& configName) { return Find(configName).stored; }

void CatalogueStore::Prefetch(const std::string& configName) {
    // A catalogue already read (the start-up's picture stage read it) costs no second read, and
    // bytes read ahead for nobody would stay in memory.
    if (auto found = _entries.find(configName); found != _entries.end() && found->second.catalogue) {
        const std::optional<Entry> now = Locate(configName);
        if (now && found->second.SameFileAs(*now)) return;
    }
    LocalDataManager::PrefetchConfigJson(configName);
}

std::optional<CatalogueStore::Entry> CatalogueStore::Locate(const std::string& configName) {
    const std::optional<std::string> url = LocalDataManager::ConfigUrl(configName);
    auto stored = url && LocalDataManager::LocateDownloadedFile ? LocalDataManager::LocateDownloadedFile(*url) : std::nullopt;
    if (!stored) return std::nullopt;
    Entry now;
    now.url = *url;
    now.path = stored->folder / (stored->key + stored->extension);
    std::error_code timeError, sizeError;
    now.written = fs::last_write_time(now.path, timeError);
    now.size = fs::file_size(now.path, sizeError);
    now.known = !timeError && !sizeError;
    now.checksum = engine::PreferenceStore::Default().GetString(stored->key + std::string(Utilities::ChecksumSuffix));
    return now;
}

CatalogueStore::Entry CatalogueStore::Find(const std::string& configName) {
    static bool watching = false;
    if (!watching) {
        watching = true;
        // Another run of the engine may have another data folder.
        engine::Engine::OnEngineReset([] { _entries.clear(); });
    }
    std::optional<Entry> located = Locate(configName);
    if (!located) {
        _entries.erase(configName);
        return {};
    }
    // The same file, unchanged since it was read, and still with the checksum it was read under.
    Entry now = std::move(*located);
    if (auto found = _entries.find(configName); found != _entries.end() && found->second.SameFileAs(now))
        return found->second;

    ++_reads;
    // Read while the stored file's digest is computed; kept only if the text is returned.
    std::shared_ptr<const Catalogue> catalogue;
    std::optional<std::string> text = LocalDataManager::GetConfigJson(configName, [&catalogue](const std::string& loaded) {
        // The decoded text leaves room after its end for the parser's wide reads.
        catalogue = Parse(loaded, loaded.capacity() - loaded.size());
        return catalogue != nullptr;
    });
    now.stored = text && !text->empty();
    if (!now.stored) catalogue.reset();
    now.catalogue = catalogue;
    if (!now.known) {
        _entries.erase(configName);
        return now;
    }
    return _entries[configName] = std::move(now);
}

}  // namespace wobblo
