#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace wobblo::content {

// The words the app says besides its praise, for a child who cannot read yet: the name of every
// tool, colour family, button and filter, the gate's number words and the hints of empty shelves.
// Each is keyed by a stable tag: a control's object name ("BucketTool", "Favourites"), "Colour"
// and a colour family ("ColourSkyBlue"), "Number" and a digit, or the hint's text tag. The app
// finds a clip by that tag alone.
class SpokenWords {
public:
    static constexpr std::size_t LanguageCount = 12;
    using Texts = std::array<const char*, LanguageCount>;
    struct Entry {
        const char* Tag;
        Texts Words;  // in the languages' order (SampleAudio::Languages)
    };
    static const std::vector<Entry>& Table();
};

}  // namespace wobblo::content
