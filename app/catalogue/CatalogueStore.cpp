#include "app/catalogue/CatalogueStore.hpp"

#include <system_error>

#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/WorkerThread.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {

namespace fs = std::filesystem;

namespace {

// The menu reads its catalogue at every visit; a thread kept for it reuses its memory.
engine::WorkerThread& ReaderThread() {
    static engine::WorkerThread thread;
    return thread;
}

}  // namespace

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
    ForgetOnEngineReset();
    std::optional<Entry> now = Locate(configName);
    // Unless it is known unchanged when its Get comes, what is read ahead would be read again.
    if (!now || !now->known) return;
    // A catalogue already read (the start-up's picture stage read it) costs no second read.
    if (auto found = _entries.find(configName);
        found != _entries.end() && found->second.catalogue && found->second.SameFileAs(*now))
        return;
    std::future<Read> read = ReaderThread().Run([located = *now] { return ReadStored(located); });
    _readAhead.insert_or_assign(configName, ReadAhead{std::move(*now), std::move(read)});
}

CatalogueStore::Read CatalogueStore::ReadStored(const Entry& located) {
    // Read while the stored file's digest is computed; kept only if the text is returned.
    std::shared_ptr<const Catalogue> catalogue;
    std::optional<std::string> text =
        LocalDataManager::ReadDownloadedConfig(located.url, located.file, [&catalogue](const std::string& loaded) {
            // The decoded text leaves room after its end for the parser's wide reads.
            catalogue = Parse(loaded, loaded.capacity() - loaded.size());
            return catalogue != nullptr;
        });
    Read read;
    read.stored = text && !text->empty();
    if (read.stored) read.catalogue = std::move(catalogue);
    return read;
}

void CatalogueStore::ForgetOnEngineReset() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    // Another run of the engine may have another data folder; a reading still going on ends first.
    engine::Engine::OnEngineReset([] {
        for (auto& [name, ahead] : _readAhead) ahead.read.wait();
        _readAhead.clear();
        _entries.clear();
    });
}

std::optional<CatalogueStore::Entry> CatalogueStore::Locate(const std::string& configName) {
    const std::optional<std::string> url = LocalDataManager::ConfigUrl(configName);
    auto stored = url && LocalDataManager::LocateDownloadedFile ? LocalDataManager::LocateDownloadedFile(*url) : std::nullopt;
    if (!stored) return std::nullopt;
    Entry now;
    now.url = *url;
    now.file = *stored;
    now.path = stored->folder / (stored->key + stored->extension);
    std::error_code timeError, sizeError;
    now.written = fs::last_write_time(now.path, timeError);
    now.size = fs::file_size(now.path, sizeError);
    now.known = !timeError && !sizeError;
    now.checksum = engine::PreferenceStore::Default().GetString(stored->key + std::string(Utilities::ChecksumSuffix));
    return now;
}

CatalogueStore::Entry CatalogueStore::Find(const std::string& configName) {
    ForgetOnEngineReset();
    std::optional<Entry> located = Locate(configName);
    std::optional<ReadAhead> ahead;
    if (auto node = _readAhead.extract(configName)) ahead = std::move(node.mapped());
    if (!located) {
        _entries.erase(configName);
        return {};
    }
    // The same file, unchanged since it was read, and still with the checksum it was read under.
    Entry now = std::move(*located);
    if (auto found = _entries.find(configName); found != _entries.end() && found->second.SameFileAs(now))
        return found->second;

    ++_reads;
    // What was read ahead counts only if the file and its checksum entry are still what it read.
    Read read = ahead ? ahead->read.get() : Read{};
    if (!ahead || !ahead->located.SameFileAs(now)) read = ReadStored(now);
    now.stored = read.stored;
    now.catalogue = std::move(read.catalogue);
    if (!now.known) {
        _entries.erase(configName);
        return now;
    }
    return _entries[configName] = std::move(now);
}

}  // namespace wobblo
