/*
 * Ready-made tweens built on To. Each shortcut gives it a getter and a setter that reach the moved
 * object through a raw pointer, then names the object in SetTarget. The pointer keeps nothing
 * alive, so that binding is what ends the tween along with its object. Value has no object to bind
 * to, and TypeText tweens a share of the text instead of a property.
 */
#include "engine/tween/Shortcuts.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/core/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine::tween {
namespace {

// In UTF-8 the bytes after the first of a character have the top bits 10. In C3 A9, C3 masks to C0
// and starts a character, while A9 masks to 80 and continues it.
bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Counts code points, so a letter followed by a combining accent counts as two.
std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char b) { return !IsUtf8Continuation(b); }));
}

// Bytes taken by the first `characters` characters; the cut always falls before a lead byte.
std::size_t PrefixBytes(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsUtf8Continuation(text[i])) continue;
        // For the bytes C3 A9 21 and one character, the scan passes C3, skips A9 and returns 2 at
        // 21.
        if (seen == characters) return i;
        ++seen;
    }
    // Asking for all the characters, or more than there are, gives the whole text.
    return text.size();
}

}  // namespace

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration).SetTarget(group);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    // Only alpha is written, so the other channels keep whatever else sets them meanwhile.
    return To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration).SetTarget(graphic);
}

Tween ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration).SetTarget(graphic);
}

Tween Move(TransformTarget target, Vector3 position, float duration) {
    // The pointer is taken out because target is a parameter and gone once this returns, while the
    // lambdas live on with the tween.
    Transform* t = &target.transform;
    return To([t] { return t->GetPosition(); }, [t](Vector3 p) { t->SetPosition(p); }, position, duration)
        .SetTarget(target.owner);
}

Tween MoveX(TransformTarget target, float x, float duration) {
    Transform* t = &target.transform;
    // The position is read afresh on every move and only x replaced, so a MoveY or other code can
    // change the other axes at the same time.
    auto set = [t](float v) {
        Vector3 p = t->GetPosition();
        p.x = v;
        t->SetPosition(p);
    };
    return To([t] { return t->GetPosition().x; }, set, x, duration).SetTarget(target.owner);
}

Tween MoveY(TransformTarget target, float y, float duration) {
    Transform* t = &target.transform;
    auto set = [t](float v) {
        Vector3 p = t->GetPosition();
        p.y = v;
        t->SetPosition(p);
    };
    return To([t] { return t->GetPosition().y; }, set, y, duration).SetTarget(target.owner);
}

Tween LocalMove(TransformTarget target, Vector3 position, float duration) {
    Transform* t = &target.transform;
    return To([t] { return t->localPosition; }, [t](Vector3 p) { t->localPosition = p; }, position, duration)
        .SetTarget(target.owner);
}

Tween LocalMoveX(TransformTarget target, float x, float duration) {
    Transform* t = &target.transform;
    // Writes the one component in place, so tweens of the other axes can run alongside.
    return To([t] { return t->localPosition.x; }, [t](float v) { t->localPosition.x = v; }, x, duration)
        .SetTarget(target.owner);
}

Tween LocalMoveY(TransformTarget target, float y, float duration) {
    Transform* t = &target.transform;
    return To([t] { return t->localPosition.y; }, [t](float v) { t->localPosition.y = v; }, y, duration)
        .SetTarget(target.owner);
}

Tween Scale(TransformTarget target, float scale, float duration) {
    return Scale(target, Vector3{scale, scale, scale}, duration);
}

Tween Scale(TransformTarget target, Vector3 scale, float duration) {
    Transform* t = &target.transform;
    return To([t] { return t->localScale; }, [t](Vector3 s) { t->localScale = s; }, scale, duration)
        .SetTarget(target.owner);
}

Tween LocalRotate(TransformTarget target, Vector3 eulerAngles, float duration) {
    Transform* t = &target.transform;
    // No shortest way is sought: from 350 to 10 the angle falls through 180.
    return To([t] { return t->localEulerAngles; }, [t](Vector3 e) { t->localEulerAngles = e; }, eulerAngles, duration)
        .SetTarget(target.owner);
}

Tween AnchorMove(RectTransform& rect, Vector2 position, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition; }, [r](Vector2 p) { r->anchoredPosition = p; }, position, duration)
        .SetTarget(rect);
}

Tween AnchorMoveX(RectTransform& rect, float x, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, x, duration)
        .SetTarget(rect);
}

Tween AnchorMoveY(RectTransform& rect, float y, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, y, duration)
        .SetTarget(rect);
}

Tween PivotX(RectTransform& rect, float x, float duration) {
    RectTransform* r = &rect;
    // Only the pivot changes; anchoredPosition is not adjusted to make up for it.
    return To([r] { return r->pivot.x; }, [r](float v) { r->pivot.x = v; }, x, duration).SetTarget(rect);
}

Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // Shared by getter and setter, and it outlives this call. The getter gives `from` until the
    // first move and the last value set after that.
    auto value = std::make_shared<float>(from);
    auto set = [value, onValue = std::move(onValue)](float v) {
        *value = v;
        if (onValue) onValue(v);
    };
    // No target is set, so whatever onValue captures must outlive the tween, unless the caller
    // adds a SetTarget.
    return To([value] { return *value; }, std::move(set), to, duration);
}

Tween TypeText(Text& widget, std::string text, float duration) {
    struct Typing {
        std::string text;
        std::size_t characters = 0;
        // A count that no text reaches, so that even a first move to 0 characters differs from it
        // and clears the widget.
        std::size_t shown = static_cast<std::size_t>(-1);
    };
    // Shared because std::function may copy the setter; all copies then see the same `shown`.
    auto typing = std::make_shared<Typing>();
    // Counted before the move below empties the parameter.
    typing->characters = CountCharacters(text);
    typing->text = std::move(text);
    Text* w = &widget;
    // The tween moves the revealed share of the text from 0 to 1.
    auto set = [typing, w](float share) {
        // An ease set by the caller may overshoot, and a negative number must not reach the
        // unsigned conversion.
        const double exact = std::clamp(static_cast<double>(share), 0.0, 1.0) * static_cast<double>(typing->characters);
        // Rounds to the nearest whole character: half of 5 is 2.5, which shows 3.
        const auto count = std::min(typing->characters, static_cast<std::size_t>(std::floor(exact + 0.5)));
        // Most moves may reveal nothing new, and the widget's text is then left alone.
        if (count == typing->shown) return;
        typing->shown = count;
        w->SetText(typing->text.substr(0, PrefixBytes(typing->text, count)));
    };
    // The getter is a constant, so typing begins from nothing whatever the widget shows.
    return To([] { return 0.0f; }, std::move(set), 1.0f, duration).SetEase(Ease::Linear).SetTarget(widget);
}

}  // namespace engine::tween
