#pragma once

#include <memory>
#include <string>

#include "app/binding/BindingErrors.hpp"
#include "app/binding/ComponentMemberInfo.hpp"
#include "app/binding/IDataBindingComponent.hpp"
#include "app/binding/ObservableProperty.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

// Copies a source member's value to a target member whenever the source changes, and back when
// two-way; a text target can take the value through a format string ("Volume {0:F0}"). Polls
// both members once a frame while bound; the source wins when both changed in the same frame.
class PropertyBinding : public engine::Component, public IDataBindingComponent {
public:
    ComponentMemberInfo DataSource;
    ComponentMemberInfo DataTarget;
    std::string FormatString;
    bool TwoWay = false;
    bool AutoBind = true;
    bool AutoUnbind = true;

    virtual bool IsBound() const { return isBound; }
    // True when both members are valid and of the same type.
    virtual bool CanSynchronize() const;
    virtual void Bind();
    virtual void Unbind();
    virtual std::string ToString() const;

    // A binding on the source component's object, bound at once. ArgumentNullError names the
    // first argument that is absent or empty.
    static PropertyBinding* Bind(engine::Component* sourceComponent, const std::string& sourceProperty,
                                 engine::Component* targetComponent, const std::string& targetProperty);
    static PropertyBinding* Bind(engine::SceneObject* hostObject, engine::Component* sourceComponent,
                                 const std::string& sourceProperty, engine::Component* targetComponent,
                                 const std::string& targetProperty);

    static const engine::BindableType& BindableMembers();
    const engine::BindableType& GetBindableType() const override { return BindableMembers(); }

protected:
    void OnEnable() override;
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Both infos present and valid.
    bool HasValidInfos() const;
    // Both properties, or false after one log line.
    bool MakeProperties();
    void DecideFormatString();
    // The source's value for the target: through the format string when it applies. A format that
    // fails is logged, switches this binding off and lets the plain value through.
    engine::MemberValue FormattedSourceValue(const engine::MemberValue& value);
    // Writes, logging a value that cannot become the member's type instead of throwing.
    bool Assign(ObservableProperty& property, const engine::MemberValue& value);

    std::shared_ptr<ObservableProperty> sourceProperty;
    std::shared_ptr<ObservableProperty> targetProperty;
    bool isBound = false;
    bool useFormatString = false;
    bool triedAtCreation = false;

    // The factories' checks, then a binding of type T on hostObject with its two infos set.
    template <class T>
    static T* AddTo(engine::SceneObject* hostObject, engine::Component* sourceComponent, const std::string& sourceProperty,
                    engine::Component* targetComponent, const std::string& targetProperty,
                    const std::string* sourceEvent = nullptr);
};

template <class T>
inline T* PropertyBinding::AddTo(engine::SceneObject* hostObject, engine::Component* sourceComponent,
                          const std::string& sourceProperty, engine::Component* targetComponent,
                          const std::string& targetProperty, const std::string* sourceEvent) {
    if (hostObject == nullptr) throw ArgumentNullError("hostObject");
    if (sourceComponent == nullptr) throw ArgumentNullError("sourceComponent");
    if (targetComponent == nullptr) throw ArgumentNullError("targetComponent");
    if (sourceProperty.empty()) throw ArgumentNullError("sourceProperty");
    if (targetProperty.empty()) throw ArgumentNullError("targetProperty");
    if (sourceEvent != nullptr && sourceEvent->empty()) throw ArgumentNullError("sourceEvent");
    T* binding = hostObject->AddComponent<T>();
    binding->DataSource = {sourceComponent, sourceProperty};
    binding->DataTarget = {targetComponent, targetProperty};
    return binding;
}



}  // namespace wobblo
