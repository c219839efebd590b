#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Sprite.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace wobblo {

// What a shelf says instead of staying blank: a friendly picture and a short hint. The screen that
// fills the shelf decides what to say; beside tiles (the newest pages shown when nothing is new)
// the note is a line above them, without its picture.
class EmptyShelfNote : public engine::Component {
public:
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> hint;
    // The pictures by the name a caller asks for.
    std::map<std::string, std::shared_ptr<engine::Sprite>> Pictures;
    // Where the note sits alone on the shelf, and as a line beside tiles (the shelf's top corner).
    struct Placement {
        engine::Vector2 anchor{0.5f, 0.5f};
        engine::Vector2 position{};
        engine::Vector2 size{};
        int fontSize = 60;
    };
    Placement alone;
    Placement besideTiles;

    // Says a hint's clip by its tag; the audio layer sits above lists, so the root connects it.
    static inline std::function<void(const std::string& tag)> SayHint;

    // The note under a shelf's panel, or nullptr when its screen has none.
    static EmptyShelfNote* In(engine::SceneObject& shelf);

    // `spokenTag` names the hint's spoken clip: it is said when the note appears, not again
    // while it stays.
    void Show(const std::string& pictureName, const std::string& text, bool besideTiles = false,
              const std::string& spokenTag = {});
    void Hide();
    bool IsShown() const;
    const std::string& Hint() const;

private:
    std::string _said;
};

}  // namespace wobblo
