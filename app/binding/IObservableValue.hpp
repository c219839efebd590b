#pragma once

namespace wobblo {

// Marks a value that tells when it changed.
class IObservableValue {
public:
    virtual ~IObservableValue() = default;
};

}  // namespace wobblo
