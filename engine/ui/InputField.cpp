/*
 * Keeps an editable UTF-8 string with a byte-offset caret and mirrors both into a label, a
 * placeholder and a caret image. Selecting or pressing the field starts an edit; each selected
 * update then applies the frame's keys first and its typed characters second, and reports the
 * result through one change event. Code that alters the text goes on to UpdateLabel, which ends in
 * UpdateCaret, so label and caret follow the string. The helpers at the top decide which
 * characters a content type takes and turn offsets into points, which serves both drawing the
 * caret and finding the offset under a tap.
 */
#include "engine/ui/InputField.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/encoding/Utf8.hpp"

namespace engine {
namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The character as this kind of field takes it at byte `position` of `text`, or 0 to refuse it.
char32_t Validate(InputField::ContentType type, const std::string& text, std::size_t position, char32_t c) {
    using Type = InputField::ContentType;
    // The checks see only the text as it stands before the insertion, one character at a time, so
    // half-typed values such as a lone minus sign pass.
    switch (type) {
        case Type::Standard:
        case Type::Autocorrected:
        case Type::Password:
            return c;
        case Type::Pin:
            return IsDigit(c) ? c : 0;
        case Type::IntegerNumber:
            if (IsDigit(c)) return c;
            // A minus is taken only at the very start and only once: with the caret at 0, "12"
            // becomes "-12", and a second minus is refused.
            return c == '-' && position == 0 && text.find('-') == std::string::npos ? c : 0;
        case Type::DecimalNumber:
            if (IsDigit(c)) return c;
            if (c == '-') return position == 0 && text.find('-') == std::string::npos ? c : 0;
            // Point and comma share one allowance, so "3.5" refuses a comma as well. The comma is
            // stored as typed, so whoever parses the text has to expect either.
            if (c == '.' || c == ',') return text.find_first_of(".,") == std::string::npos ? c : 0;
            return 0;
        case Type::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
        case Type::Name:
            // Letters of any script, and the marks that join parts of a name.
            return c >= 0x80 || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-' ? c : 0;
        case Type::EmailAddress: {
            if (IsAsciiLetter(c) || IsDigit(c)) return c;
            if (c == '@') return text.find('@') == std::string::npos ? c : 0;
            // Only the byte before the caret is compared, which refuses a second dot typed
            // straight after the first.
            if (c == '.') return position == 0 || text[position - 1] != '.' ? c : 0;
            static constexpr std::string_view kSymbols = "!#$%&'*+-/=?^_`{|}~";
            // The range test must come before the cast: U+0121 cut down to one byte would be 0x21
            // and pass as '!'.
            return c < 0x80 && kSymbols.find(static_cast<char>(c)) != std::string_view::npos ? c : 0;
        }
    }
    return c;
}

TextStyle StyleOf(const Text& text) { return {text.font, text.fontSize, text.bold, text.italic}; }

float LineHeightOf(const Text& text) {
    float height = TextMetrics::LineHeight(StyleOf(text));
    // Without a usable metric the height is estimated from the font size, for instance 24 for size
    // 20. CaretFromScreen divides by this result.
    if (height <= 0) height = static_cast<float>(text.fontSize) * 1.2f;
    return height * text.lineSpacing;
}

// Where the caret stands (centre of its line) in the text's local space for a byte offset of the
// shown text. Lines break only at line breaks.
Vector2 CaretPoint(Text& text, RectTransform& rect, const std::string& shown, std::size_t offset) {
    const TextStyle style = StyleOf(text);
    const Rect r = rect.GetRect();
    const float lineHeight = LineHeightOf(text);
    // The search starts one byte before the offset, so a caret standing on a line break still
    // belongs to the line that the break ends. When no break is found, npos + 1 wraps to 0, the
    // start of the text. In "ab\ncd", offset 3 gives line start 3, line end 5 and line index 1.
    const std::size_t lineStart = offset == 0 ? 0 : shown.rfind('\n', offset - 1) + 1;
    const std::size_t lineEnd = std::min(shown.find('\n', offset), shown.size());
    const std::size_t lineIndex = static_cast<std::size_t>(std::count(shown.begin(), shown.begin() + static_cast<long>(offset), '\n'));
    const std::size_t lineCount = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;

    const int anchor = static_cast<int>(text.alignment);
    // The alignment value is read as a 3 by 3 grid: the remainder picks left, centre or right, and
    // the quotient top, middle or bottom, each as 0, 0.5 or 1. Value 4 gives 0.5 both ways.
    const float horizontal = static_cast<float>(anchor % 3) * 0.5f;
    const float vertical = static_cast<float>(anchor / 3) * 0.5f;
    const float lineWidth = TextMetrics::Width(std::string_view(shown).substr(lineStart, lineEnd - lineStart), style);
    const float prefixWidth = TextMetrics::Width(std::string_view(shown).substr(lineStart, offset - lineStart), style);
    const float x = r.x + (r.width - lineWidth) * horizontal + prefixWidth;
    const float blockHeight = static_cast<float>(lineCount) * lineHeight;
    const float top = r.yMax() - (r.height - blockHeight) * vertical;
    // The y axis points up, so later lines subtract. With height 100, two lines of 20 and middle
    // alignment, top is yMax - 30 and the second line's centre is yMax - 60.
    const float y = top - (static_cast<float>(lineIndex) + 0.5f) * lineHeight;
    return {x, y};
}

// The byte offset in the shown text that corresponds to a character count of the real text.
std::size_t ShownOffset(const std::string& real, std::size_t realOffset, bool masked) {
    // A mask has one single-byte star per character, so a character count is also a byte offset
    // there: offset 3 in "né" becomes 2.
    return masked ? Utf8Length(std::string_view(real).substr(0, realOffset)) : realOffset;
}

}  // namespace

void InputField::SetText(std::string text) {
    const std::string before = _text;
    SetTextWithoutNotify(std::move(text));
    // The comparison uses the stored text, after line breaks and excess characters are gone. With
    // a limit of 3, setting "abcd" over "abc" raises nothing.
    if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    // Content type rules are not applied here; they concern typed characters only. Removing single
    // bytes cannot split a character, since bytes of multi-byte UTF-8 characters are 0x80 or
    // above.
    if (!IsMultiLine()) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0) {
        std::size_t end = 0;
        // Advances by whole characters, so a limit of 2 keeps three bytes of "aéb".
        for (int i = 0; i < characterLimit && end < text.size(); ++i) end = Utf8Next(text, end);
        text.resize(end);
    }
    _text = std::move(text);
    _caret = std::min(_caret, _text.size());
    while (_caret > 0 && Utf8Next(_text, Utf8Previous(_text, _caret)) != _caret) --_caret;
    UpdateLabel();
}

void InputField::SetCaretPosition(std::size_t position) {
    position = std::min(position, _text.size());
    // Step back to the start of the character the offset falls in.
    std::size_t start = 0;
    while (start < _text.size() && Utf8Next(_text, start) <= position) start = Utf8Next(_text, start);
    _caret = start;
    // Restarting the blink makes the caret visible right after it moves.
    _blinkStart = Engine::Current().UnscaledTime();
    UpdateCaret();
}

Image* InputField::GetCaret() const { return _caretImage.Get(); }

void InputField::ActivateInputField() {
    // Returning early while focused keeps _originalText as it was when the edit began; a repeated
    // call would otherwise change what Escape restores.
    if (_focused || !MayEdit()) return;
    _focused = true;
    _originalText = _text;
    _caret = _text.size();
    _blinkStart = Engine::Current().UnscaledTime();
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that ends the edit again returns at once and
    // onEndEdit is not raised twice.
    _focused = false;
    UpdateCaret();
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !MayEdit()) return;
    EventSystem::Current().SetSelectedObject(&GetSceneObject());
    const bool wasFocused = _focused;
    // Return ends an edit without deselecting the field, so a later press starts the next edit
    // here and does not depend on a new select event.
    ActivateInputField();
    // A tap into a field already being edited moves the caret there.
    if (wasFocused) SetCaretPosition(CaretFromScreen(eventData.position));
}

// The field takes its own taps, so that they do not click a button it sits on.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(PointerEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(PointerEventData&) {
    // Concerns a field that is selected but not being edited; during an edit HandleKeys deals with
    // Return.
    if (!_focused) ActivateInputField();
}

void InputField::OnUpdateSelected(PointerEventData& eventData) {
    if (!_focused) return;
    bool changed = false;
    const bool ended = HandleKeys(changed);
    // Characters typed in the frame that ended the edit are dropped, as the closing events have
    // already been raised.
    if (!ended && !readOnly) {
        const std::string& typed = Input::InputString();
        for (std::size_t i = 0; i < typed.size(); i = Utf8Next(typed, i)) Insert(Utf8Decode(typed, i), changed);
    }
    // However many keys and characters the frame brought, listeners hear of one change.
    if (changed) Changed();
    eventData.Use();
}

bool InputField::HandleKeys(bool& changed) {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape (the back key) gives up the edit.
        if (_text != _originalText) {
            _text = _originalText;
            changed = true;
        }
        if (changed) Changed();
        // Cleared because the change has just been reported; OnUpdateSelected would otherwise
        // report it again.
        changed = false;
        DeactivateInputField();
        return true;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType == LineType::MultiLineNewline) {
            if (!readOnly) Insert('\n', changed);
        } else {
            if (changed) Changed();
            changed = false;
            // Listeners get onSubmit before onEndEdit, and the field still counts as focused
            // during the first.
            onSubmit.Invoke(_text);
            DeactivateInputField();
            return true;
        }
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !readOnly && _caret > 0) {
        // Removes the whole character before the caret: in "aé" with the caret at 3, start is 1
        // and two bytes go.
        const std::size_t start = Utf8Previous(_text, _caret);
        _text.erase(start, _caret - start);
        _caret = start;
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Delete) && !readOnly && _caret < _text.size()) {
        _text.erase(_caret, Utf8Next(_text, _caret) - _caret);
        changed = true;
    }
    // Caret keys leave the text alone and so do not reach Changed, which restarts the blink and
    // redraws the caret for edits.
    auto moved = [this] {
        _blinkStart = Engine::Current().UnscaledTime();
        UpdateCaret();
    };
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        _caret = Utf8Previous(_text, _caret);
        moved();
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        _caret = Utf8Next(_text, _caret);
        moved();
    }
    if (Input::GetKeyDown(KeyCode::Home)) {
        // Searching from the byte before the caret keeps a caret already at a line start in place:
        // in "ab\ncd" both 5 and 3 lead to 3.
        _caret = IsMultiLine() && _caret > 0 ? (_text.rfind('\n', _caret - 1) == std::string::npos ? 0 : _text.rfind('\n', _caret - 1) + 1) : 0;
        moved();
    }
    if (Input::GetKeyDown(KeyCode::End)) {
        // On the last line find gives npos, which min turns into the end of the text.
        _caret = IsMultiLine() ? std::min(_text.find('\n', _caret), _text.size()) : _text.size();
        moved();
    }
    return false;
}

void InputField::Insert(char32_t c, bool& changed) {
    // Carriage returns become line breaks first, so that the single-line check below catches both
    // and the control character check lets neither be lost in a multi-line field.
    if (c == '\r') c = '\n';
    if (c == '\n' && !IsMultiLine()) return;
    if (c < 0x20 && c != '\n') return;
    if (characterLimit > 0 && Utf8Length(_text) >= static_cast<std::size_t>(characterLimit)) return;
    c = Validate(contentType, _text, _caret, c);
    if (c == 0) return;
    std::string encoded;
    Utf8Append(encoded, c);
    _text.insert(_caret, encoded);
    // The caret counts bytes, so it moves by the encoded length, two for "é".
    _caret += encoded.size();
    changed = true;
}

void InputField::Changed() {
    _blinkStart = Engine::Current().UnscaledTime();
    // The label is brought up to date before listeners run, so they find it matching the text they
    // are given.
    UpdateLabel();
    onValueChanged.Invoke(_text);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return _text;
    return std::string(Utf8Length(_text), '*');
}

void InputField::UpdateLabel() {
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
    if (Text* label = textComponent.Get()) label->SetText(DisplayText());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* label = textComponent.Get();
    auto* labelRect = label != nullptr ? label->GetComponent<RectTransform>() : nullptr;
    if (labelRect == nullptr) return;
    Image* caret = _caretImage.Get();
    if (caret == nullptr) {
        // The caret object is made on the first focus and then reused; a field that is never
        // edited does without one.
        if (!_focused) return;
        SceneObject* object = SceneObject::Create("Caret", &label->GetSceneObject());
        auto* rect = object->AddComponent<RectTransform>();
        // Anchoring to the parent's lower left corner is what lets the position below be measured
        // from the label rectangle's x and y.
        rect->anchorMin = rect->anchorMax = {0, 0};
        caret = object->AddComponent<Image>();
        // Keeps the caret from taking presses meant for what lies beneath it.
        caret->raycastTarget = false;
        _caretImage = caret;
    }
    // Focus switches the whole object, while the blink in Update switches only the image
    // component, so the two do not undo each other.
    caret->GetSceneObject().SetActive(_focused);
    if (!_focused) return;
    caret->color = caretColor;
    const Vector2 point = CaretPoint(*label, *labelRect, DisplayText(), ShownOffset(_text, _caret, contentType == ContentType::Password));
    const Rect r = labelRect->GetRect();
    auto* rect = caret->GetComponent<RectTransform>();
    rect->sizeDelta = {caretWidth, LineHeightOf(*label)};
    // Changes from the label's local space to a distance from its lower left corner: point x -10
    // with rectangle x -100 gives 90.
    rect->anchoredPosition = {point.x - r.x, point.y - r.y};
}

std::size_t InputField::CaretFromScreen(Vector2 screenPosition) {
    Text* label = textComponent.Get();
    auto* labelRect = label != nullptr ? label->GetComponent<RectTransform>() : nullptr;
    if (labelRect == nullptr) return _text.size();
    labelRect->GetWorldCorners();
    const Vector2 local = labelRect->GetTransform().InverseTransformPoint(screenPosition);
    const std::string shown = DisplayText();
    const bool masked = contentType == ContentType::Password;
    const float lineHeight = LineHeightOf(*label);
    std::size_t best = _text.size();
    float bestDistance = std::numeric_limits<float>::max();
    // Steps through offsets of the real text and measures each in the shown one, so the result is
    // a valid caret offset for a password too.
    for (std::size_t i = 0;; i = Utf8Next(_text, i)) {
        const Vector2 p = CaretPoint(*label, *labelRect, shown, ShownOffset(_text, i, masked));
        // Rows weigh more than columns, so that a tap picks its line first.
        const float distance = std::abs(p.x - local.x) + std::abs(p.y - local.y) / lineHeight * 1e4f;
        // The strict comparison keeps the earlier offset on a tie. One line off costs 10000,
        // against 1 for each unit sideways.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        // Tested after measuring, so that the position behind the last character is a candidate
        // too, and the only one in an empty text.
        if (i >= _text.size()) break;
    }
    return best;
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling in the middle of an edit still raises onEndEdit with the text so far.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Image* caret = _caretImage.Get();
    if (caret == nullptr || !_focused) return;
    bool visible = true;
    if (caretBlinkRate > 0) {
        const double period = 1.0 / caretBlinkRate;
        const double phase = std::fmod(Engine::Current().UnscaledTime() - _blinkStart, period);
        // The caret shows in the first half of each period: at 0.85 blinks per second that is
        // about 0.59 of 1.18 seconds.
        visible = phase < period / 2;
    }
    caret->SetEnabled(visible);
}

}  // namespace engine
