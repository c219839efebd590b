/*
 * Builds a screen for trying out the ad networks: a card per adapter found under the networks
 * object, with its loading state and a button for each kind of ad it implements. AddRow makes the
 * card and hands the adapter and the texts to an AdExampleRow, which asks the adapter anew in
 * Update. A button runs its action on that row, and full-screen ads report to one result line that
 * the rows share. The callbacks hold engine references and test them, because a row or text may be
 * gone when they run.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UILoader.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// One row per adapter: what it has loaded now, and buttons for each thing it can show.
class AdExampleRow : public engine::Component {
public:
    engine::Ref<engine::Component> adapter;
    engine::Ref<engine::Text> state;
    engine::Ref<engine::Text> result;

    // One adapter may implement several of these interfaces, so each getter asks at run time; null
    // means the kind is not implemented or the reference is empty.
    IInterestialAds* Interstitials() const { return adapter ? dynamic_cast<IInterestialAds*>(adapter.Get()) : nullptr; }
    IRewardVideoAds* Videos() const { return adapter ? dynamic_cast<IRewardVideoAds*>(adapter.Get()) : nullptr; }
    IBannerAds* Banners() const { return adapter ? dynamic_cast<IBannerAds*>(adapter.Get()) : nullptr; }

    // The way the ad policy shows one: the loader behind it, and a step that runs when it closes.
    void ShowFullScreen(bool video) {
        const std::string name = GetSceneObject().GetName();
        engine::Ref<engine::Text> out = result;
        // Replaces whatever step was set before, so the manager's step belongs to the last ad
        // started. The name and the text reference are copied in, since the row may be gone when
        // the ad closes.
        AdsManager::Instance().onComplete = [out, name] {
            if (out) out->SetText(name + ": closed, the page would open now");
        };
        // Written before the show call, so a close reported from inside that call still has the
        // last word on the line.
        if (result) result->SetText(name + (video ? ": video showing" : ": interstitial showing"));
        UILoader::StartShared();
        if (video && Videos()) Videos()->ShowRewardVideo();
        if (!video && Interstitials()) Interstitials()->ShowInterestialAd();
    }

protected:
    void Update() override {
        if (!state || !adapter) return;
        std::string text;
        if (auto* i = Interstitials()) text += std::string("Interstitial ") + (i->IsInterestialReady() ? "ready" : "loading");
        // The separator depends on the text so far: an adapter with only video and banner gives
        // "Video ready · Banner loading", without a leading dot.
        if (auto* v = Videos()) text += std::string(text.empty() ? "" : " · ") + "Video " + (v->IsRewardVideoReady() ? "ready" : "loading");
        if (auto* b = Banners()) text += std::string(text.empty() ? "" : " · ") + "Banner " + (b->isAdReady() ? "ready" : "loading");
        state->SetText(text);
    }
};

void AddRow(SceneObject* parent, engine::Component* adapter, int index, engine::Text* result) {
    // Cards are 136 high and 150 apart, leaving 14 between them: index 0 sits at -170, index 2 at
    // -470.
    const float y = -170.0f - index * 150.0f;
    engine::Image* card = AddBox(parent, adapter->GetSceneObject().GetName(), Palette::White, Metrics::BoxRadius);
    Place(&card->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, y}, {1840, 136}, {0.5f, 1});
    auto* row = card->GetSceneObject().AddComponent<AdExampleRow>();
    // Must come before the action table below, which asks the row's getters what the adapter can
    // show.
    row->adapter = adapter;
    row->result = result;
    engine::Text* name = AddLabel(&card->GetSceneObject(), "Name", adapter->GetSceneObject().GetName(), 44, Palette::Ink,
                                  engine::TextAnchor::MiddleLeft);
    name->bold = true;
    Place(&name->GetSceneObject(), {0, 1}, {0, 1}, {36, -8}, {520, 64}, {0, 1});
    // One line in the room left of the buttons, the longest ("Interstitial loading · Video loading ·
    // Banner loading") whole at this size; wrapped, it would climb over the name.
    engine::Text* state = AddLabel(&card->GetSceneObject(), "State", "", 28, Palette::Ink, engine::TextAnchor::MiddleLeft);
    state->wrap = false;
    state->bestFit = true;
    state->minFontSize = 20;
    Place(&state->GetSceneObject(), {0, 0}, {0, 0}, {36, 10}, {740, 56}, {0, 0});
    row->state = state;

    struct Action {
        const char* name;
        const char* label;
        engine::Color color;
        bool offered;
        std::function<void(AdExampleRow&)> run;
    };
    const std::vector<Action> actions = {
        {"Interstitial", "Full", Palette::Coral, row->Interstitials() != nullptr, [](AdExampleRow& r) { r.ShowFullScreen(false); }},
        {"Video", "Video", Palette::Grape, row->Videos() != nullptr, [](AdExampleRow& r) { r.ShowFullScreen(true); }},
        {"BannerTop", "Up", Palette::DeepSky, row->Banners() != nullptr,
         [](AdExampleRow& r) {
             // The banner manager takes its banner down before this adapter shows one; the order
             // keeps the two from standing together.
             BannerAdsManager::Instance().DestroyBannerAd();
             r.Banners()->ShowBannerAd(BannerPos::TOP);
         }},
        {"BannerBottom", "Down", Palette::Grass, row->Banners() != nullptr,
         [](AdExampleRow& r) {
             BannerAdsManager::Instance().DestroyBannerAd();
             r.Banners()->ShowBannerAd(BannerPos::BOTTOM);
         }},
        {"HideBanner", "Hide", Palette::Orange, row->Banners() != nullptr, [](AdExampleRow& r) { r.Banners()->DestroyBannerAd(); }},
    };
    // Button centres, measured from the card's right edge. The step is added first, so the five
    // columns lie at -940, -745, -550, -355 and -160, and buttons 184 wide keep 11 between them.
    float x = -1135;
    for (const Action& action : actions) {
        x += 195;
        // Skipped after x has moved, so a kind of ad keeps the same column in each card.
        if (!action.offered) continue;
        // Named after the adapter too: the adapters' own objects are called "Interstitial" and "Banner".
        const std::string buttonName = adapter->GetSceneObject().GetName() + " " + action.name;
        engine::Button* button = AddButton(&card->GetSceneObject(), buttonName, action.label, action.color, {184, 112});
        Place(&button->GetSceneObject(), {1, 0.5f}, {1, 0.5f}, {x, 0}, {184, 112});
        engine::Ref<AdExampleRow> target(row);
        // Copied because the table ends with this function, while the listener lives on with the
        // button.
        auto run = action.run;
        button->onClick.AddListener([target, run] {
            if (target) run(*target);
        });
    }
}

void BuildAdExamples() {
    // The managers' object as it is built: the managers' creation steps may still be to come.
    SceneObject* networks = AddAdNetworks();
    SceneObject* canvas = SceneObject::Create("AdExamplesCanvas");
    MakeCanvas(*canvas, 0);
    Stretch(&AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject());
    engine::Text* title = AddLabel(canvas, "Title", "Ad networks", 72, Palette::Ink);
    title->bold = true;
    Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -20}, {0, 100}, {0.5f, 1});
    engine::Text* result = AddLabel(canvas, "Result", "Tap a button to show an advertisement", 40, Palette::Ink);
    Place(&result->GetSceneObject(), {0, 1}, {1, 1}, {0, -100}, {0, 60}, {0.5f, 1});
    // The back key as on the catalogue: a grown-up's gate opened from an advertisement closes with it.
    HardwareInputManager::Instance();
    canvas->AddComponent<BackPressController>();

    int index = 0;
    for (SceneObject* child : networks->GetChildren()) {
        // An object gets one row at most, for its first component that implements an ad interface.
        // The index grows only with a row, so objects without an adapter leave no gap.
        for (engine::Component* component : child->GetComponents<engine::Component>()) {
            if (dynamic_cast<IInterestialAds*>(component) || dynamic_cast<IRewardVideoAds*>(component) ||
                dynamic_cast<IBannerAds*>(component)) {
                AddRow(canvas, component, index++, result);
                break;
            }
        }
    }
}

}  // namespace

void RegisterAdExamplesScene() {
    engine::SceneManager::RegisterScene("AdExamples", [](engine::Scene&) { BuildAdExamples(); });
}

}  // namespace wobblo::scenes
