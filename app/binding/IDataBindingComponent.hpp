#pragma once

namespace wobblo {

// Marks a component that keeps members of other components in step.
class IDataBindingComponent {
public:
    virtual ~IDataBindingComponent() = default;
};

}  // namespace wobblo
