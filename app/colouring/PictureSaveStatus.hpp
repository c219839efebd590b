#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Event.hpp"
#include "engine/graphics/Texture.hpp"
#include "kit/PictureSaver.hpp"

namespace wobblo {

// How the saving of the children's paintings is going, kept on the main thread for the run. A
// painting whose file could not be written stays here in memory, so the page opens with it again
// and nothing is lost while the disk is full; the next save that works forgets it. The colouring
// screen tells the child once per run of failures, the grown-ups' page shows the reason.
class PictureSaveStatus {
public:
    struct Failure {
        std::string pageId;
        std::filesystem::path path;
        // Empty when the picture could not be encoded at all.
        std::error_code error;
    };

    // The outcome of saving the painting of `pageId` as `snapshot` held it. A superseded save
    // tells nothing: a newer one of the same painting follows.
    static void Record(const std::string& pageId, const kit::PictureSnapshot& snapshot, const kit::SaveResult& result);

    // The last save failed, and none has worked since.
    static bool IsFailing();
    // The failure that made IsFailing true; none while saving works.
    static std::optional<Failure> LastFailure();
    // The painting of `pageId` that only lives in memory; nullptr when its file is the latest.
    static std::shared_ptr<engine::Texture> Unsaved(const std::string& pageId);
    // True once per run of failures, the first time it is asked while failing: whoever tells the
    // child asks, so a child who keeps painting on a full disk hears it once, not at every stroke.
    static bool TakeNoticeToTell();
    // Raised on the main thread at every failed save.
    static engine::Event<>& OnFailed();

    // For a grown-up: "Saving failed: no space left on device", in the current language.
    static std::string Describe(const Failure& failure);

    // Forgets everything (a new engine, tests).
    static void Reset();
};

}  // namespace wobblo
