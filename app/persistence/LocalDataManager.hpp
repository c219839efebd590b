#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/TypeName.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalSaveData.hpp"

#include <nlohmann/json.hpp>

namespace wobblo {

// Owns the one live save record: loads it on first use, creates a new one when nothing valid is
// stored, and writes it when asked. The first use of any of its operations also counts a session
// and keeps the screen awake. The record lives until the engine run ends (Forget runs then).
class LocalDataManager {
public:
    static constexpr std::string_view SaveKey = "Wobblo";
    static constexpr std::string_view MainConfigName = "GameConfigData";

    // The live record; the first read loads it, or creates it when nothing valid is stored.
    static LocalSaveData& SaveData();
    // The stored record, or none when there is no file, its checksum entry is missing or differs,
    // or the text is not a record.
    static std::optional<LocalSaveData> Load();
    // A new record becomes the live one; the file is not written.
    static LocalSaveData& Create();
    // Books the open time span and writes the live record.
    static void Save();
    // The same, but the write and its flushes run on a worker and this returns once the record is
    // taken: for the quit, whose teardown need not wait for the disk. Every other use of the stored
    // record (a save, a load, Forget at the end of the engine's run) waits for it first.
    static void SaveBeside();

    // The text of a downloaded configuration file: empty when the file is not on the device, none
    // when its checksum fails or the main configuration does not name it.
    static std::optional<std::string> GetConfigJson(const std::string& configName);
    // The same, with `read` run on a text that passed the document checks, possibly while its
    // digest is still being computed (see Utilities::LoadJsonData): what it makes counts only when
    // the text is returned, and it must not tell anyone. `read` says whether it took the text as
    // JSON (ReadSharedJson's reading, which refuses bad UTF-8 and nesting past the limit); a text
    // within the size limit is offered to it first, and one it took needs no checks of its own.
    static std::optional<std::string> GetConfigJson(const std::string& configName,
                                                    const std::function<bool(const std::string&)>& read);
    // Starts reading the downloaded file of that name ahead of a GetConfigJson of it that is about
    // to follow (see Utilities::PrefetchJsonData).
    static void PrefetchConfigJson(const std::string& configName);
    template <class T>
    static std::optional<T> GetConfig() {
        return GetConfig<T>(TypeNameOf<T>());
    }
    template <class T>
    static std::optional<T> GetConfig(const std::string& configName) {
        return Utilities::ParseJsonAs<T>(GetConfigJson(configName));
    }

    // Where the file cache keeps a downloaded file, as the checksummed text store addresses it.
    struct StoredFile {
        std::filesystem::path folder;
        std::string key;
        std::string extension;
    };
    // The file manager answers this for a URL: the file's place, or none when it is not on the
    // device. Unset, no file counts as downloaded.
    static inline std::function<std::optional<StoredFile>(const std::string& url)> LocateDownloadedFile;

    // Forgets the live record and the first use, as a new run of the program would (tests).
    static void Forget();

    // The address the main configuration gives for the file of that name.
    static std::optional<std::string> ConfigUrl(const std::string& configName);

private:
    static void EnsureFirstUse();
    static std::string BookAndTake();
    static void WaitForWrite();
};

}  // namespace wobblo
