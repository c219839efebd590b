#pragma once

#include <string>

#include "app/colouring/ReplayPlayer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace wobblo {

class ReplayVideoExport;

// The "watch" and "save video" buttons of a picture and what they do: watching plays the replay in
// the player (a tap on it stops it); saving a video waits for the parental gate, because it writes
// a file a parent may share, then encodes the replay into the pictures' album with a progress bar
// and a toast that says where the video went.
class ReplayControls : public engine::Component {
public:
    static constexpr const char* WatchText = "watch";
    static constexpr const char* SaveVideoText = "save video";
    static constexpr const char* SavedVideoText = "Your video is saved in ";
    static constexpr const char* VideoFailedText = "The video could not be saved.";

    engine::Ref<ReplayPlayer> Player;
    engine::Ref<engine::Button> WatchButton;
    engine::Ref<engine::Button> ExportButton;
    // A bar whose fill grows from the left while the video is encoded; hidden otherwise.
    engine::Ref<engine::SceneObject> ProgressBar;
    engine::Ref<engine::RectTransform> ProgressFill;

    // What the buttons replay; with nothing to replay they hide.
    void SetSource(ReplaySource source);
    void OnClickWatch();
    void OnClickExport();
    // Straight to the export, past the gate (the gate's callback and tests).
    void ExportNow();
    // The exporter, kept on an object that lives across scenes so a video finishes after the
    // screen that started it has gone.
    static ReplayVideoExport& Exporter();

protected:
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace wobblo
