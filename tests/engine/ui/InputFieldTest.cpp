/*
 * Checks the text field from the user's side: focusing by tap, typing, editing keys, filters,
 * ending an edit, placeholder, password and caret. MakeField builds a field with its text and
 * placeholder and hooks up listeners that collect changed and finished texts. Most tests focus the
 * field first, send keys and then compare the stored text, the shown text and the collected ones.
 */
#include "engine/ui/InputField.hpp"

#include <string>
#include <vector>

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::InputField;
using engine::KeyCode;

class InputFieldTest : public testsupport::UITest {
protected:
    InputFieldTest() { MakeField(); }
    // A field still being edited ends its edit when it goes, and tells these listeners.
    ~InputFieldTest() override { engine::DestroyImmediate(&field->GetSceneObject()); }

    void MakeField() {
        // Null on the first call, from the constructor. Later calls come from the table test,
        // where the old field is still being edited and reports the end of its edit on the way
        // out.
        if (field != nullptr) engine::DestroyImmediate(&field->GetSceneObject());
        engine::SceneObject* object = Box("Input", nullptr, {500, 500}, {400, 60});
        field = object->AddComponent<InputField>();
        engine::SceneObject* label = Box("Text", object, {200, 30}, {380, 50}, false);
        field->textComponent = label->AddComponent<engine::Text>();
        engine::SceneObject* hint = Box("Placeholder", object, {200, 30}, {380, 50}, false);
        auto* hintText = hint->AddComponent<engine::Text>();
        hintText->SetText("Your name");
        field->placeholder = hintText;
        field->onValueChanged.AddListener([this](std::string text) { changes.push_back(std::move(text)); });
        field->onEndEdit.AddListener([this](std::string text) { ended.push_back(std::move(text)); });
        engine.RunFrame();
    }

    // Taps the centre of the field, which spans 300 to 700 across and 470 to 530 up.
    void Focus() { Tap({500, 500}); }
    // The text as drawn, which differs from GetText for a password.
    std::string Shown() const { return field->textComponent->GetText(); }

    InputField* field = nullptr;
    // Both lists keep growing when MakeField replaces the field; a test that rebuilds it and reads
    // them must allow for older entries.
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesAndTypedTextGoesIn) {
    EXPECT_FALSE(field->IsFocused());
    Focus();
    EXPECT_TRUE(field->IsFocused());
    Type("Zoë");
    Type("!");
    EXPECT_EQ(field->GetText(), "Zoë!");
    EXPECT_EQ(Shown(), "Zoë!");
    // A change is reported once for each call of Type here, not once for each character.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoë!"}));
}

TEST_F(InputFieldTest, EditingKeysWorkOnWholeCharacters) {
    Focus();
    // In UTF-8 "ñ" takes two bytes, so removing or stepping over a single byte would leave broken
    // text.
    Type("añb");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "añ");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "a");
    Type("ñc");
    Key(KeyCode::LeftArrow);
    // Two steps left from the end of "añc" put the caret between "a" and "ñ", which is where the
    // "x" goes and what Delete then removes.
    Key(KeyCode::LeftArrow);
    Type("x");
    EXPECT_EQ(field->GetText(), "axñc");
    Key(KeyCode::Delete);
    EXPECT_EQ(field->GetText(), "axc");
    Key(KeyCode::Home);
    Type(">");
    Key(KeyCode::End);
    Type("<");
    EXPECT_EQ(field->GetText(), ">axc<");
}

TEST_F(InputFieldTest, WhatAFieldAccepts) {
    struct Case {
        const char* name;
        void (*setUp)(InputField&);
        const char* typed;
        const char* text;
    };
    // The limit counts characters: "ñan" is three of them but four bytes. An integer keeps only a
    // leading minus, a decimal only its first point, and an email address drops the second "@" and
    // a point that follows another.
    const Case cases[] = {
        {"character limit", [](InputField& f) { f.characterLimit = 3; }, "ñandú", "ñan"},
        {"read only", [](InputField& f) { f.readOnly = true; }, "abc", ""},
        {"integer", [](InputField& f) { f.contentType = InputField::ContentType::IntegerNumber; }, "-1a2-3", "-123"},
        {"decimal", [](InputField& f) { f.contentType = InputField::ContentType::DecimalNumber; }, "1.2.5", "1.25"},
        {"pin", [](InputField& f) { f.contentType = InputField::ContentType::Pin; }, "-12 34", "1234"},
        {"email", [](InputField& f) { f.contentType = InputField::ContentType::EmailAddress; }, "ann@b@c..de", "ann@bc.de"},
        {"one line", [](InputField&) {}, "a\nb", "ab"},
        {"many lines", [](InputField& f) { f.lineType = InputField::LineType::MultiLineNewline; }, "a\nb", "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeField();
        // The rules have to be in place before typing, as they are checked on what comes in.
        c.setUp(*field);
        Focus();
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.text);
    }
}

TEST_F(InputFieldTest, ReturnEndsAOneLineEdit) {
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](std::string text) { submitted.push_back(std::move(text)); });
    Focus();
    Type("done");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"done"}));
    // Return reports the same text twice, as the end of the edit and as a submission.
    EXPECT_EQ(submitted, (std::vector<std::string>{"done"}));
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEditAndEscapeRestores) {
    Focus();
    Type("kept");
    // The point (100, 100) is outside the field, and nothing has to be there for the edit to end.
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"kept"}));

    Focus();
    Type(" and more");
    Key(KeyCode::Escape);
    EXPECT_FALSE(field->IsFocused());
    // Escape goes back to the text at the time of focusing, "kept", not to an empty field, and the
    // end of the edit reports that restored text.
    EXPECT_EQ(field->GetText(), "kept");
    EXPECT_EQ(ended.back(), "kept");
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(field->placeholder->IsEnabled());
    field->SetText("x");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"x"}));
    // This path tells no listener, so the change count stays at 1, but the placeholder must still
    // come back.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(field->placeholder->IsEnabled());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, APasswordShowsStars) {
    field->contentType = InputField::ContentType::Password;
    Focus();
    Type("sé7");
    EXPECT_EQ(field->GetText(), "sé7");
    // One star stands for one character: "é" takes two bytes but gives a single star.
    EXPECT_EQ(Shown(), "***");
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    // There is no caret before the field is first focused.
    EXPECT_EQ(field->GetCaret(), nullptr);
    Focus();
    engine::Image* caret = field->GetCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->GetSceneObject().IsActiveInHierarchy());
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(caret->IsEnabled());
        // Half a blink period per step: the caret is looked at right after focusing and then 0.5,
        // 1 and 1.5 periods later, so it alternates from visible.
        engine.RunForSeconds(0.5 / field->caretBlinkRate);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    Key(KeyCode::Return);
    // Ending the edit hides the caret's object but keeps it, so the pointer can still be used
    // here.
    EXPECT_FALSE(caret->GetSceneObject().IsActiveInHierarchy());
}

}  // namespace
