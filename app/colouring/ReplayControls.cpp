/*
 * Connects the two replay buttons to a ReplayPlayer and to one shared exporter. SetSource hands
 * the picture to the player, and both watching and exporting read it back from there. An export
 * passes the permission check, then the parental gate, then ExportNow; its end is announced by a
 * listener on the exporter, not by this component. Update polls the exporter to drive the progress
 * bar.
 */
#include "app/colouring/ReplayControls.hpp"

#include <chrono>

#include "app/colouring/ReplayVideoExport.hpp"
#include "app/colouring/SaveToGallery.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/services/NativeGallery.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {

namespace {

void Toast(const std::string& text) {
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->TriggerToast(text, 3);
}

}  // namespace

// The listener is added only when the component is made, so one export gives one toast. It
// captures nothing, so it still works after the screen that began the export is gone.
ReplayVideoExport& ReplayControls::Exporter() {
    static engine::Ref<engine::SceneObject> holder;
    engine::SceneObject& object = FindOrCreateHolder(holder, "ReplayVideoExport");
    auto* exporter = object.GetComponent<ReplayVideoExport>();
    if (exporter == nullptr) {
        exporter = object.AddComponent<ReplayVideoExport>();
        exporter->onFinished.AddListener([](const ReplayVideoExport::Result& result) {
            if (result.ok)
                Toast(LocalizedText::GetLocalizedText("OnSaveVideo").value_or(SavedVideoText) +
                      result.path.parent_path().string());
            else
                Toast(LocalizedText::GetLocalizedText("OnSaveVideoFailed").value_or(VideoFailedText));
        });
    }
    return *exporter;
}

// The running replay is stopped before its source is replaced, so a replay of the old picture does
// not go on beside the new one.
void ReplayControls::SetSource(ReplaySource source) {
    if (ReplayPlayer* player = Player.Get()) {
        player->Stop();
        player->SetSource(std::move(source));
    }
    Refresh();
}

void ReplayControls::Refresh() {
    const bool has = Player && Player->HasSource();
    if (WatchButton) WatchButton->GetSceneObject().SetActive(has);
    if (ExportButton) ExportButton->GetSceneObject().SetActive(has);
}

void ReplayControls::OnClickWatch() {
    ReplayPlayer* player = Player.Get();
    if (player == nullptr) return;
    if (player->IsPlaying()) player->Stop();
    else player->Play();
}

void ReplayControls::OnClickExport() {
    if (!Player || !Player->HasSource() || Exporter().IsRunning()) return;
    // Asked before the gate, so a parent does not pass it for an export that cannot be stored.
    // Only Denied stops here; other answers go on.
    if (NativeGallery::CheckPermission(SaveToGallery::ProductName) == NativeGallery::Permission::Denied) {
        Toast(LocalizedText::GetLocalizedText("OnSaveImageFailed").value_or(SaveToGallery::DeniedText));
        return;
    }
    // The gate may answer after these controls are destroyed; the Ref then tests false and nothing
    // happens.
    engine::Ref<ReplayControls> self(this);
    ParentalLockSystem::PassGate([self] {
        if (self) self->ExportNow();
    });
}

void ReplayControls::ExportNow() {
    ReplayPlayer* player = Player.Get();
    // Checked again because the source can change while the gate is open.
    if (player == nullptr || !player->HasSource()) return;
    const ReplaySource& source = player->Source();
    // The file name serves only to get the album's folder; VideoPath makes the real name.
    const std::filesystem::path album = NativeGallery::AlbumFile(SaveToGallery::ProductName, "video.mp4").parent_path();
    const std::filesystem::path target =
        ReplayVideoExport::VideoPath(album, source.page->GetName(), std::chrono::system_clock::now());
    Exporter().Begin(source, target);
}

// The exporter is shared, so the bar also shows an export begun from another screen. The bar is
// switched only when its state differs, not at every frame.
void ReplayControls::Update() {
    ReplayVideoExport& exporter = Exporter();
    const bool running = exporter.IsRunning();
    if (engine::SceneObject* bar = ProgressBar.Get(); bar != nullptr && bar->IsActiveSelf() != running)
        bar->SetActive(running);
    if (engine::RectTransform* fill = ProgressFill.Get(); fill != nullptr && running)
        fill->anchorMax.x = exporter.Progress();
}

// Stops the replay alone; a running export goes on.
void ReplayControls::OnDisable() {
    if (ReplayPlayer* player = Player.Get()) player->Stop();
}

}  // namespace wobblo
