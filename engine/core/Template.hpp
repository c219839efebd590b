#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// A template object: a named builder that makes a fresh hierarchy each time it is copied. The
// builder fills the root it is given; the root and its descendants run their creation and enable
// steps only after the builder has set every field, as if the copy had been loaded whole.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& GetName() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // A new copy under `parent` (in the active scene when none), named after the template.
    SceneObject* Instantiate(SceneObject* parent = nullptr, bool worldPositionStays = false) const;

private:
    std::string _name;
    Builder _builder;
};

// Template objects by resource path ("Loaders/SplashLoader").
class Resources {
public:
    static void Register(std::string path, Template value);
    // The template at `path`, or nullptr.
    static const Template* Load(std::string_view path);
};

}  // namespace engine
