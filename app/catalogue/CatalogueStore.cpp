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
        const std::optional<std::string> url = LocalDataManager::ConfigUrl(configName);
        auto stored = url && LocalDataManager::LocateDownloadedFile ? LocalDataManager::LocateDownloadedFile(*url) : std::nullopt;
        std::error_code error;
        const Entry& was = found->second;
        if (stored && was.url == *url && was.path == stored->folder / (stored->key + stored->extension) &&
            fs::last_write_time(was.path, error) == was.written && !error)
            return;
    }
    LocalDataManager::PrefetchConfigJson(configName);
}

CatalogueStore::Entry CatalogueStore::Find(const std::string& configName) {
    static bool watching = false;
    if (!watching) {
        watching = true;
        // Another run of the engine may have another data folder.
        engine::Engine::OnEngineReset([] { _entries.clear(); });
    }
    const std::optional<std::string> url = LocalDataManager::ConfigUrl(configName);
    auto stored = url && LocalDataManager::LocateDownloadedFile ? LocalDataManager::LocateDownloadedFile(*url) : std::nullopt;
    if (!stored) {
        _entries.erase(configName);
        return {};
    }
    // The same file, unchanged since it was read, and still with the checksum it was read under.
    Entry now;
    now.url = *url;
    now.path = stored->folder / (stored->key + stored->extension);
    std::error_code error;
    now.written = fs::last_write_time(now.path, error);
    now.size = fs::file_size(now.path, error);
    now.checksum = engine::PreferenceStore::Default().GetString(stored->key + std::string(Utilities::ChecksumSuffix));
    if (auto found = _entries.find(configName); found != _entries.end()) {
        const Entry& was = found->second;
        if (!error && was.url == now.url && was.path == now.path && was.written == now.written && was.size == now.size &&
            was.checksum == now.checksum)
            return was;
    }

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
    if (error) {
        _entries.erase(configName);
        return now;
    }
    return _entries[configName] = std::move(now);
}

}  // namespace wobblo
