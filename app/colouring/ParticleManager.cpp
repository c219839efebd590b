/*
 * Spawns particle effects at screen points and clears them away when they end. EmitParticle copies
 * the effect of a tag, places it and records it in _live; Update emits a click effect on each
 * press and destroys the copies whose emitters have all finished. The sorter gives an object its
 * own canvas order, and the camera component moves one lasting sparkle with the pointer instead of
 * making copies.
 */
#include "app/colouring/ParticleManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {

namespace {

// The local point of `parent`'s space under a screen point.
engine::Vector2 LocalPoint(engine::SceneObject& parent, engine::Vector2 screen) {
    return parent.GetTransform().InverseTransformPoint(screen);
}

void PlaceAt(engine::SceneObject& object, engine::SceneObject& parent, engine::Vector2 screen, float z) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Vector2 local = LocalPoint(parent, screen);
    if (rect != nullptr) {
        // With both anchors at the parent's centre, the anchored position is an offset from that
        // one point and does not stretch with the parent.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = local;
    }
    // Also sets the depth, which the two-dimensional anchored position cannot hold.
    object.GetTransform().localPosition = {local.x, local.y, z};
}

// An effect may hold several emitters, so it lives as long as one of them does. Inactive children
// are asked too.
bool Alive(engine::SceneObject& object) {
    for (engine::ParticleSystem* system : object.GetComponentsInChildren<engine::ParticleSystem>(true))
        if (system->IsAlive()) return true;
    return false;
}

}  // namespace

ParticleManager* ParticleManager::Instance() {
    if (!_instance) {
        // A manager already marked for destruction is passed over, or the shared reference would
        // soon be empty again.
        for (ParticleManager* found : engine::Engine::Current().FindObjectsByType<ParticleManager>(true))
            if (!found->GetSceneObject().IsDestroyRequested()) _instance = found;
    }
    if (!_instance) {
        const engine::Template* blueprint = engine::Resources::Load("ParticleManager");
        if (blueprint == nullptr) {
            engine::Log::Error("The template 'ParticleManager' could not be loaded");
            return nullptr;
        }
        engine::SceneObject* made = blueprint->Instantiate();
        // The result can still be null, when nothing was made or the copy holds no manager, so
        // callers must check it.
        _instance = made != nullptr ? made->GetComponentInChildren<ParticleManager>(true) : nullptr;
    }
    return _instance.Get();
}

void ParticleManager::OnDestroy() {
    // Only the registered manager clears the reference; another one going away must not take it
    // from the one in use.
    if (_instance.Get() == this) _instance.Reset();
}

engine::SceneObject* ParticleManager::EmitParticle(const std::string& particleTag, engine::Vector2 emitLocation) {
    auto entry = std::find_if(Particles.begin(), Particles.end(),
                              [&](const ParticleElements& e) { return e.ParticleTag == particleTag; });
    if (entry == Particles.end()) return nullptr;
    engine::SceneObject* copy = entry->Particle.Instantiate(&GetSceneObject());
    if (copy == nullptr) return nullptr;
    PlaceAt(*copy, GetSceneObject(), emitLocation, 0);
    copy->GetTransform().localScale = {EmitScale, EmitScale, 1};
    copy->SetActive(true);
    // Emitters that started by themselves when the copy was switched on are left running; the
    // others are started here.
    for (engine::ParticleSystem* system : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (!system->IsPlaying()) system->Play();
    _live.emplace_back(copy);
    return copy;
}

void ParticleManager::EmitMultipleParticles(const std::vector<std::string>& particleTags, engine::Vector2 emitLocation) {
    // Each tag gets its own copy at the same point, and an unknown tag does not stop the rest.
    for (const std::string& tag : particleTags) EmitParticle(tag, emitLocation);
}

void ParticleManager::OnClick(engine::PointerEventData& bData) { EmitParticle("click", bData.position); }

int ParticleManager::LiveEffects() const {
    return static_cast<int>(std::count_if(_live.begin(), _live.end(), [](const auto& ref) { return static_cast<bool>(ref); }));
}

void ParticleManager::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::PointerEventData data;
        data.position = engine::Input::MousePosition();
        OnClick(data);
    }
    // A finished effect goes; the list keeps only the live ones.
    for (auto& ref : _live)
        if (ref && !Alive(*ref)) {
            // The reference is reset at once, so this copy is not destroyed again on a later
            // frame.
            engine::Destroy(ref.Get());
            ref.Reset();
        }
    // Erasing waits until the loop is over, as removing entries inside it would break the
    // iteration. Copies destroyed elsewhere drop out here too.
    std::erase_if(_live, [](const auto& ref) { return !ref; });
}

void ParticleSorter::Start() {
    auto* canvas = GetSceneObject().GetComponent<engine::Canvas>();
    if (canvas == nullptr) canvas = GetSceneObject().AddComponent<engine::Canvas>();
    // Without the override, a nested canvas would follow its parent's order and the number below
    // would have no effect. It is read once, so later changes to the field do not reach the
    // canvas.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
}

void UICamera::DrawParticleOnMovement() {
    engine::SceneObject* sparkle = SparkleTransform.Get();
    // The sparkle is placed in its parent's space, so without a parent there is nothing to convert
    // the point into.
    if (sparkle == nullptr || sparkle->GetParent() == nullptr) return;
    PlaceAt(*sparkle, *sparkle->GetParent(), engine::Input::MousePosition(), ZOffset);
}

void UICamera::Update() {
    engine::SceneObject* sparkle = SparkleTransform.Get();
    if (sparkle == nullptr) return;
    const bool down = engine::Input::GetMouseButton(0);
    // Moving comes before Play, so the first particles appear under the finger and not where it
    // last lifted.
    if (down) DrawParticleOnMovement();
    // Acts only on a change: a finger held for three frames calls Play once, and Stop follows on
    // the first frame after it lifts.
    if (down != _down)
        for (engine::ParticleSystem* system : sparkle->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            if (down) system->Play();
            else system->Stop();
        }
    _down = down;
}

}  // namespace wobblo
