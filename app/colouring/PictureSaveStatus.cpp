/*
 * Holds one shared state for the whole run and answers the queries from it. Record feeds it: a
 * failed save stores its cause and the paint, then raises the event, while a written one ends the
 * run of failures. No lock guards the state, so the calls belong on one thread. Describe reads
 * none of it and turns a failure into a sentence.
 */
#include "app/colouring/PictureSaveStatus.hpp"

#include <cerrno>
#include <map>

#include "app/localization/LocalizedText.hpp"
#include "engine/core/Engine.hpp"

namespace wobblo {

namespace {

struct State {
    std::optional<PictureSaveStatus::Failure> failing;
    // Whether the present run of failures was already announced; a written save clears it, so a
    // later run is announced again.
    bool told = false;
    std::map<std::string, std::shared_ptr<engine::Texture>> unsaved;
    engine::Event<> failed;
};

// The second static registers the reset hook once, however often this is called.
State& Shared() {
    static State state;
    static const bool registered = [] {
        engine::Engine::OnEngineReset([] { PictureSaveStatus::Reset(); });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

void PictureSaveStatus::Record(const std::string& pageId, const kit::PictureSnapshot& snapshot,
                               const kit::SaveResult& result) {
    State& state = Shared();
    switch (result.outcome) {
        case kit::SaveResult::Outcome::Superseded: return;
        case kit::SaveResult::Outcome::Written:
            // One working save ends the run for every page but lets go of its own painting alone:
            // if A fails and B is then written, IsFailing is false while Unsaved still returns A's
            // paint.
            state.failing.reset();
            state.told = false;
            state.unsaved.erase(pageId);
            return;
        case kit::SaveResult::Outcome::Failed: break;
    }
    Failure failure{pageId, {}, {}};
    if (!result.failures.empty()) {
        failure.path = result.failures.front().path;
        failure.error = result.failures.front().error;
    }
    state.failing = std::move(failure);
    // A snapshot without paint leaves a painting kept earlier in place. The event comes last, so
    // listeners already read the new failure.
    if (snapshot.paint) state.unsaved[pageId] = snapshot.paint;
    state.failed.Invoke();
}

bool PictureSaveStatus::IsFailing() { return Shared().failing.has_value(); }

std::optional<PictureSaveStatus::Failure> PictureSaveStatus::LastFailure() { return Shared().failing; }

std::shared_ptr<engine::Texture> PictureSaveStatus::Unsaved(const std::string& pageId) {
    const auto& unsaved = Shared().unsaved;
    auto found = unsaved.find(pageId);
    return found == unsaved.end() ? nullptr : found->second;
}

bool PictureSaveStatus::TakeNoticeToTell() {
    State& state = Shared();
    if (!state.failing || state.told) return false;
    state.told = true;
    return true;
}

engine::Event<>& PictureSaveStatus::OnFailed() { return Shared().failed; }

std::string PictureSaveStatus::Describe(const Failure& failure) {
    const int code = failure.error.value();
    // The code is compared with errno values only in these two categories; in another one the same
    // number can mean something else.
    if (failure.error.category() == std::generic_category() || failure.error.category() == std::system_category()) {
        if (code == ENOSPC || code == EDQUOT)
            return LocalizedOr("OnSaveFailedNoSpace", "Saving failed: no space left on device");
        if (code == EROFS || code == EACCES || code == EPERM)
            return LocalizedOr("OnSaveFailedReadOnly", "Saving failed: the folder is read-only");
    }
    std::string reason = failure.error ? failure.error.message() : std::string("the picture could not be made");
    // The system says "Is a directory"; in the middle of a sentence it reads "is a directory".
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' && !(reason.size() > 1 && reason[1] >= 'A' && reason[1] <= 'Z'))
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    // A translation without "XX" is returned as it stands, without the reason.
    std::string line = LocalizedOr("OnSaveFailed", "Saving failed: XX");
    if (const std::size_t at = line.find("XX"); at != std::string::npos) line.replace(at, 2, reason);
    return line;
}

void PictureSaveStatus::Reset() {
    State& state = Shared();
    state.failing.reset();
    state.told = false;
    state.unsaved.clear();
    state.failed.RemoveAllListeners();
}

}  // namespace wobblo
