/*
 * Runs the end screen of a colouring page as one tween sequence and works out how many stars the
 * page earns. ShowFinishStars puts every part back to its hidden start through Initialize, builds
 * the sequence from there and unlocks input as its last step; Close then hands control back
 * through the stored callback and hides the panel. One panel is shared across scenes through the
 * overlay registry, and a scene-load listener resets it. StarsFor stands apart from the panel: it
 * only reads the canvas and returns a number for ShowFinishStars.
 */
#include "app/colouring/FinishUI.hpp"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "app/localization/LocalizedText.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"
#include "kit/RegionMap.hpp"
#include "kit/Resample.hpp"

namespace wobblo {

namespace tw = engine::tween;

FinishUI* FinishUI::Instance() {
    FinishUI* finish = FindOrCreateOverlay(Shared()._instance, Container(), "FinishUI/FinishUI");
    if (finish != nullptr) Shared().isSpawnedAlready = true;
    return finish;
}

engine::SceneObject& FinishUI::Container() { return FindOrCreateHolder(Shared()._container, "FinishUIContainer"); }

void FinishUI::OnCreate() {
    // A second panel leaves before it touches the shared reference, so the first one stays the
    // instance. The flag alone is not enough: it stays set after the instance is gone, and a new
    // panel must then be able to take over.
    if (Shared().isSpawnedAlready && Shared()._instance && Shared()._instance.Get() != this) {
        engine::Log::Debug("Deleting duplicate");
        engine::Destroy(&GetSceneObject());
        return;
    }
    Shared().isSpawnedAlready = true;
    Shared()._instance = this;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
    Initialize();
    SetEffect(false);
}

void FinishUI::OnEnable() {
    // The listener survives hiding, so a panel that is shown again still has it; without this test
    // every showing would add another.
    if (_sceneListener != 0) return;
    // The listener holds a Ref and tests it, because the event belongs to the scene manager and
    // not to this panel.
    engine::Ref<FinishUI> self(this);
    _sceneListener = engine::SceneManager::SceneLoaded().AddListener([self](engine::Scene&, engine::LoadSceneMode) {
        if (self) self->RefreshFinishUI();
    });
}

void FinishUI::OnDisable() {
    // Switching the object off is part of hiding; the listener stays until the panel goes.
    if (GetSceneObject().IsDestroyRequested() && _sceneListener != 0) {
        engine::SceneManager::SceneLoaded().RemoveListener(_sceneListener);
        _sceneListener = 0;
    }
}

void FinishUI::Initialize() {
    // The old sequence has to stop first, or its tweens would go on writing to the values reset
    // below.
    _showAnim.Kill();
    if (engine::Button* ok = OkButton.Get()) {
        ok->interactable = false;
        if (auto* group = ok->GetSceneObject().GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    }
    if (engine::CanvasGroup* panel = PanelCanvasGroup.Get()) panel->interactable = false;
    if (engine::CanvasGroup* banner = FinishBanner.Get()) {
        banner->alpha = 0;
        auto* rect = banner->GetSceneObject().GetComponent<engine::RectTransform>();
        // The banner's resting height is read once only. ShowFinishStars lifts the banner by 150
        // before it drops, so a reading taken after an interrupted drop would make the raised
        // place its home.
        if (rect != nullptr && !_bannerHomeKnown) {
            _bannerHome = rect->anchoredPosition.y;
            _bannerHomeKnown = true;
        }
        if (rect != nullptr) rect->anchoredPosition.y = _bannerHome;
    }
    for (auto& decor : DecorImages)
        if (decor) decor->color.a = 0;
    for (auto& star : StarImages) {
        if (!star) continue;
        star->GetTransform().localScale = {0, 0, 0};
        star->color.a = 0;
    }
    for (auto& outline : StarOutlines)
        if (outline) outline->color.a = 0;
    _stars = 0;
}

void FinishUI::SetPicture(std::shared_ptr<engine::Texture> paint, std::shared_ptr<engine::Texture> lines) {
    // The paint decides the shape, and the lines do so only when there is no paint; both images
    // get the same size so that they lie exactly over each other.
    const engine::Texture* shape = paint ? paint.get() : lines.get();
    engine::Vector2 size = PictureFrame;
    if (shape != nullptr && shape->GetWidth() > 0 && shape->GetHeight() > 0) {
        // The smaller ratio keeps the whole picture inside the frame without stretching it. In a
        // 440 by 330 frame a 1000 by 1000 picture gets min(0.44, 0.33) = 0.33 and shows at 330 by
        // 330.
        const float scale = std::min(PictureFrame.x / shape->GetWidth(), PictureFrame.y / shape->GetHeight());
        size = {shape->GetWidth() * scale, shape->GetHeight() * scale};
    }
    for (auto [image, texture] : {std::pair{PicturePaint.Get(), paint}, std::pair{PictureLines.Get(), lines}}) {
        if (image == nullptr) continue;
        image->texture = texture;
        // An image without a texture is switched off, so a picture from an earlier showing does
        // not stay on the card.
        image->GetSceneObject().SetActive(texture != nullptr);
        if (auto* rect = image->GetSceneObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
    }
    // The frame shows only with a picture in it.
    if (PicturePaint)
        if (engine::SceneObject* frame = PicturePaint->GetSceneObject().GetParent()) frame->SetActive(paint || lines);
}

// Called on every scene load. Unlike Close it also switches the whole object off, and it does not
// run the stored callback.
void FinishUI::RefreshFinishUI() {
    Initialize();
    SetEffect(false);
    DeactivatePanel();
    GetSceneObject().SetActive(false);
}

void FinishUI::SetEffect(bool on) {
    if (engine::SceneObject* effect = Effect.Get()) {
        // Switching the confetti off and on again starts it from its first burst.
        effect->SetActive(false);
        if (on) effect->SetActive(true);
    }
}

int FinishUI::StarsFor(const kit::CanvasController& canvas) {
    const auto& paint = canvas.PaintTexture();
    const auto& start = canvas.StartTexture();
    // The loops below walk both pictures with one index, so buffers of different length cannot be
    // compared and earn nothing.
    if (!paint || !start || paint->Pixels().size() != start->Pixels().size()) return 0;
    const std::uint8_t* p = paint->Pixels().data();
    const std::uint8_t* s = start->Pixels().data();
    const std::size_t pixels = paint->Pixels().size() / 4;
    // A saved picture holds the page's lines drawn over the paint, so a page opened again has them
    // in its paint layer: what looks like the blank page with its lines is no colouring either.
    engine::Texture lined(*start);
    if (const auto& outline = canvas.OutlineTexture();
        outline && outline->GetWidth() == lined.GetWidth() && outline->GetHeight() == lined.GetHeight())
        kit::CompositeOver(lined, *outline);
    const std::uint8_t* l = lined.Pixels().data();
    // Clearly another colour: a picture that came back from its JPEG differs a little everywhere
    // near the lines, which is no colouring.
    auto differs = [](const std::uint8_t* a, const std::uint8_t* b) {
        int difference = 0;
        for (int c = 0; c < 3; ++c) difference += std::abs(int(a[c]) - int(b[c]));
        // The sum runs over red, green and blue and leaves alpha out. White against (225, 225,
        // 225) gives exactly 90 and still counts as the same; one step more is a difference.
        return difference > 90;
    };
    // A pixel has to differ from the blank page and from the page with its lines. A black line
    // pixel in a reopened picture differs from the blank page but not from the lined one, so it is
    // not counted.
    auto changed = [&](std::size_t i) { return differs(p + i * 4, s + i * 4) && differs(p + i * 4, l + i * 4); };
    const kit::RegionMap* regions = canvas.Regions();
    // Areas are used only when their map has one id for each paint pixel; otherwise the pixel
    // count at the end decides.
    if (regions != nullptr && regions->RegionCount() > 0 &&
        static_cast<std::size_t>(regions->GetWidth()) * regions->GetHeight() == pixels) {
        // An area counts as coloured once a fifth of it is.
        std::vector<std::size_t> size(static_cast<std::size_t>(regions->RegionCount()) + 1, 0);
        std::vector<std::size_t> painted(size.size(), 0);
        // Row(0) is read on through the whole map, which relies on the rows lying one after
        // another without gaps.
        const std::uint32_t* ids = regions->Row(0);
        bool any = false;
        for (std::size_t i = 0; i < pixels; ++i) {
            // Id 0 belongs to no area, and an id beyond the region count would write outside the
            // lists.
            if (ids[i] == 0 || ids[i] >= size.size()) continue;
            ++size[ids[i]];
            if (changed(i)) {
                ++painted[ids[i]];
                any = true;
            }
        }
        int count = 0;
        // Whole-number form of one fifth: an area of 100 pixels counts from 20 painted ones. An id
        // without pixels never counts as coloured, though it still belongs to the total that the
        // share is taken from.
        for (std::size_t r = 1; r < size.size(); ++r) count += size[r] > 0 && painted[r] * 5 >= size[r] ? 1 : 0;
        if (!any) return 0;
        const float share = static_cast<float>(count) / regions->RegionCount();
        // With 9 areas, 6 coloured ones give three stars and 3 give two. A single changed pixel
        // inside an area is enough for one star, even when no area reaches its fifth.
        return share >= 2.0f / 3 ? 3 : share >= 1.0f / 3 ? 2 : 1;  // painted at all: one
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < pixels; ++i) count += changed(i) ? 1 : 0;
    if (count == 0) return 0;
    const float share = static_cast<float>(count) / pixels;
    // On a page of 1000 by 1000 pixels, 100,000 changed ones give two stars and 300,000 give
    // three.
    return share >= 0.3f ? 3 : share >= 0.1f ? 2 : 1;
}

tw::Sequence FinishUI::ShowFinishStars(std::function<void()> onOk, int numOfStars) {
    GetSceneObject().SetActive(true);
    Initialize();
    ActivatePanel();
    _onOK = std::move(onOk);

    engine::Ref<FinishUI> self(this);
    _showAnim = tw::NewSequence();
    // The callback runs once the sequence plays, after _stars has been set further down, so it
    // sees the new count and not the zero from Initialize.
    _showAnim.AppendCallback([self] {
        if (!self) return;
        for (auto& decor : self->DecorImages)
            if (decor) tw::Fade(*decor, 1, 0.8f);
        // Confetti is for a painted page.
        self->SetEffect(self->_stars > 0);
    });
    if (engine::CanvasGroup* banner = FinishBanner.Get()) {
        auto* rect = banner->GetSceneObject().GetComponent<engine::RectTransform>();
        if (rect != nullptr) {
            // Lifted above its home here, so that the tween has a way to fall.
            rect->anchoredPosition.y = _bannerHome + 150;
            _showAnim.Join(tw::AnchorMoveY(*rect, _bannerHome, 0.35f).SetEase(tw::Ease::OutBounce));
        }
        _showAnim.Join(tw::Fade(*banner, 1, 0.2f));
    }
    // Must follow Initialize, which sets the count to zero. A number outside 0 to 3 is brought to
    // the nearer end.
    _stars = std::clamp(numOfStars, 0, 3);
    if (BannerTitle) BannerTitle->SetText(_stars > 0 ? LocalizedOr("WellDone", PraiseText) : LocalizedOr("LetsColour", UntouchedText));
    // Every place shows its outline at once; the earned stars pop in over theirs in turn.
    for (auto& outline : StarOutlines)
        if (outline) _showAnim.Join(tw::Fade(*outline, 1, 0.3f));
    int appended = 0;
    for (auto& star : StarImages) {
        // Counts the stars that were really added, so an empty reference in the list does not cost
        // the child an earned star.
        if (appended >= _stars) break;
        if (!star) continue;
        // Append makes each star wait for the one before, while the joined fade runs together with
        // its own star's growth.
        _showAnim.Append(tw::Scale(*star, 1, 0.35f).SetEase(tw::Ease::OutBounce));
        _showAnim.Join(tw::Fade(*star, 1, 0.3f));
        ++appended;
    }
    if (engine::Button* ok = OkButton.Get()) {
        if (auto* group = ok->GetSceneObject().GetComponent<engine::CanvasGroup>())
            _showAnim.Append(tw::Fade(*group, 1, 0.5f));
        // The same button serves every showing, so the listener of the last one goes before a new
        // one is added.
        ok->onClick.RemoveAllListeners();
        ok->onClick.AddListener([self] {
            if (self) self->Close(true);
        });
    }
    _showAnim.AppendCallback([self] {
        if (!self) return;
        // Input opens only here, so a tap during the animation cannot close the screen before the
        // stars are seen.
        if (self->OkButton) self->OkButton->interactable = true;
        if (self->PanelCanvasGroup) self->PanelCanvasGroup->interactable = true;
    });
    _showAnim.Play();

    // An untouched page gets the banner and the outlines but neither the achievement sound nor
    // spoken praise.
    if (_stars == 0) return _showAnim;
    ColoringSeams::CallTriggerAudio("achievement");
    static std::mt19937 random{std::random_device{}()};
    ColoringSeams::CallTriggerAudio(PraiseTags[std::uniform_int_distribution<std::size_t>(0, PraiseTags.size() - 1)(random)]);
    return _showAnim;
}

void FinishUI::OnPointerClick(engine::PointerEventData&) {
    // A tap on the panel closes it like OK does, but leaves the confetti falling.
    if (PanelCanvasGroup && PanelCanvasGroup->interactable) Close(false);
}

void FinishUI::Close(bool stopEffect) {
    // The callback is taken out before it runs, so a second close, even one from inside the
    // callback, does not run it again.
    if (auto onOk = std::exchange(_onOK, nullptr)) onOk();
    if (stopEffect) SetEffect(false);
    if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
    DeactivatePanel();
}

}  // namespace wobblo
