#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Image;
class Text;

// A one-line or multi-line text box. A tap focuses it; while focused it takes the typed text and
// the editing keys (Backspace, Delete, the arrows, Home, End; Return ends a one-line edit; Escape
// ends the edit and restores the text it began with). A thin caret blinks where the text goes.
// Editing works on whole UTF-8 characters, and the character limit counts characters.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IUpdateSelectedHandler,
                   public ISubmitHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    // Shows the text (stars for a password).
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    // Most characters the text may hold; 0 for no limit.
    int characterLimit = 0;
    // Blinks per second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};

    const std::string& GetText() const { return _text; }
    // Replaces the text (cut to the limit) and notifies onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return _focused; }
    bool IsMultiLine() const { return lineType != LineType::SingleLine; }
    // The caret as a byte offset into the text, always at the start of a character.
    std::size_t GetCaretPosition() const { return _caret; }
    void SetCaretPosition(std::size_t position);

    void ActivateInputField();
    // Ends the edit, raising onEndEdit with the text.
    void DeactivateInputField();

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    // Return pressed in a field that Return ends.
    Event<std::string> onSubmit;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void OnUpdateSelected(PointerEventData& eventData) override;
    void OnSubmit(PointerEventData& eventData) override;

    // The caret object, once focusing made it.
    Image* GetCaret() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool MayEdit() const { return IsActiveAndEnabled() && IsInteractable(); }
    // Applies the frame's keys; true when Return or Escape ended the edit.
    bool HandleKeys(bool& changed);
    void Insert(char32_t c, bool& changed);
    std::string DisplayText() const;
    void UpdateLabel();
    void UpdateCaret();
    std::size_t CaretFromScreen(Vector2 screenPosition);
    void Changed();

    std::string _text;
    std::string _originalText;
    std::size_t _caret = 0;
    bool _focused = false;
    double _blinkStart = 0;
    Ref<Image> _caretImage;
};

}  // namespace engine
