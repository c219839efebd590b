#pragma once

#include "app/core/DocumentLimits.hpp"
#include "engine/encoding/JsonDepth.hpp"
#include "engine/encoding/Nrbf.hpp"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wobblo {

template <class T>
concept NrbfRoot = std::same_as<T, std::string> || std::same_as<T, std::vector<std::uint8_t>>;

// The save folder, the checksummed text store, value serialization and small helpers.
class Utilities {
public:
    enum class ESaveTypes { Readable = 0, Unreadable = 1 };

    // The points at which SaveJson can be interrupted; see SaveStepHook.
    enum class SaveStep { StorePendingChecksum, ReplaceFile, CommitChecksum };
    enum class SaveStepAction {
        Continue,
        // The step fails as a real error would: SaveJson cleans up and returns the empty text.
        Fail,
        // SaveJson stops on the spot without cleaning up, leaving the disk as a crash would.
        Abandon,
    };

    static inline ESaveTypes DataSaveType = ESaveTypes::Unreadable;
    static constexpr std::string_view SaveExtensionName = ".wobblo";

    // Asked before each step of SaveJson; empty in the program. Tests use it to simulate failures
    // and crashes between the steps.
    static inline std::function<SaveStepAction(SaveStep)> SaveStepHook;

    static std::filesystem::path SavePath();

    // Stores `data` as the file `key` + extension in the folder (SavePath() by default) and its
    // checksum in the default preference store under `key` + "MD5". Returns the text as stored
    // (the outer Base64 text in the Unreadable form), or the empty text on failure, in which case
    // the checksum entry keeps its old value.
    //
    // The file and the checksum cannot change together, so the new checksum is first saved as a
    // pending entry (`key` + "MD5" + ChecksumPendingSuffix), then the file is replaced atomically,
    // then the pending entry becomes the checksum. A crash between any two steps leaves either the
    // old or the new text loadable.
    static std::string SaveJson(const std::string& data, const std::string& key,
                                const std::optional<std::filesystem::path>& location = std::nullopt,
                                const std::optional<std::string>& extension = std::nullopt);

    // The stored text, or none when the folder or file is missing, the file does not decode, or its
    // checksum matches neither the checksum entry nor a pending one. Never creates the folder.
    static std::optional<std::string> LoadJsonData(const std::string& key,
                                                   const std::optional<std::filesystem::path>& location = std::nullopt,
                                                   const std::optional<std::string>& extension = std::nullopt);
    // The same, with `prepare` run on the text that would be returned. For a file of megabytes it
    // runs while the digest is still being computed on a worker, so its work costs no time of its
    // own; it must therefore only read and change the text, and leave telling anyone to its caller,
    // who knows the text counts only when it is returned.
    static std::optional<std::string> LoadJsonData(const std::string& key,
                                                   const std::optional<std::filesystem::path>& location,
                                                   const std::optional<std::string>& extension,
                                                   const std::function<void(std::string&)>& prepare);

    // Starts reading and decoding a stored file of megabytes on a worker, its digest computed on
    // another as the pieces arrive, for a LoadJsonData of the same file that is about to follow
    // while other work goes on (a scene that reads its catalogue once its objects are built). That
    // load takes the text and the digest if the file has not changed since, and reads it itself
    // otherwise. One file is kept ahead at a time; smaller files are not worth a thread.
    static void PrefetchJsonData(const std::string& key,
                                 const std::optional<std::filesystem::path>& location = std::nullopt,
                                 const std::optional<std::string>& extension = std::nullopt);

    template <class T>
    static std::optional<T> LoadJsonData(const std::string& key,
                                         const std::optional<std::filesystem::path>& location = std::nullopt,
                                         const std::optional<std::string>& extension = std::nullopt) {
        return ParseJsonAs<T>(LoadJsonData(key, location, extension));
    }

    // The JSON text as a T; none for no text, text that is not JSON, or JSON that does not convert.
    template <class T>
    static std::optional<T> ParseJsonAs(const std::optional<std::string>& text) {
        if (!text) return std::nullopt;
        // Converting and copying a tree recurse; a text nested deeper than any of ours is refused.
        if (!engine::JsonNestingWithin(*text, DocumentLimits::MaxDepth)) return std::nullopt;
        auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (json.is_discarded()) return std::nullopt;
        try {
            return json.template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The Unreadable file form: the NRBF text of the Base64 of the NRBF text of `text`.
    static std::vector<std::uint8_t> EncodeUnreadable(const std::string& text);
    // The inverse of EncodeUnreadable for untrusted bytes; none for anything it did not make.
    static std::optional<std::string> DecodeUnreadable(std::span<const std::uint8_t> fileBytes);

    static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const std::optional<engine::NrbfValue>& obj);
    static std::optional<engine::NrbfValue> ByteArrayToObject(std::span<const std::uint8_t> arrBytes);

    template <NrbfRoot T>
    static T Clone(const T& objSource) {
        auto copy = engine::Nrbf::Deserialize(engine::Nrbf::Serialize(objSource));
        if (!copy || !std::holds_alternative<T>(*copy)) throw std::logic_error("NRBF round trip failed");
        return std::get<T>(std::move(*copy));
    }

    // The first 48 bits of the SHA-256 of the value's serialization, as unsigned decimal text.
    static std::string GenerateUniqueId(const engine::NrbfValue& data);
    static std::string GetMD5CheckSum(const engine::NrbfValue& input);

    static int ToInt(std::optional<std::string_view> stringVal);
    // Halves go to the even digit; `digits` is clamped to 0..15.
    static float RoundTo(float value, int digits);
    // A screen diagonal above 6.5 inches; a screen that reports no density counts as a tablet.
    static bool IsTablet();
    static bool IsTablet(int width, int height, float dpi);

    static constexpr std::string_view ChecksumSuffix = "MD5";
    static constexpr std::string_view ChecksumPendingSuffix = ".pending";
};

}  // namespace wobblo
