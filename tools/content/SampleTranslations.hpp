#pragma once

#include <array>
#include <string>
#include <vector>

namespace wobblo::content {

// The sample content's translations. A row is a tag (for the app's own texts, one of its
// built-in tags; for the content's texts, the content's English) and its text in every language
// after English, in the order of SampleTexts::Languages().
struct TranslatedText {
    const char* tag;
    std::array<const char*, 11> texts;
};

class SampleTranslations {
public:
    // The start-up, the menu, My pictures, the colouring and finish screens, toasts and dialogs.
    static const std::vector<TranslatedText>& ScreenTexts();
    // The parental gate, the settings and the feedback form.
    static const std::vector<TranslatedText>& ParentTexts();
    static const std::vector<TranslatedText>& ContentTexts();
};

}  // namespace wobblo::content
