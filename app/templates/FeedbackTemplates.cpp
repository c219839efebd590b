// The feedback form: one big cream card over a dimmed screen, one page at a time (the stars, a
// question with its answers, the e-mail and message), with fat Back, Next and Send buttons
// along the bottom.
#include "app/parent/FeedbackPanel.hpp"
#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/Option.hpp"
#include "app/parent/Rating.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

const engine::Color kHint(0.5f, 0.5f, 0.5f, 1);

// The white box carries the InputField itself, so callers place the whole field through the
// returned component's object. multiLine decides three things together: the alignment of both
// texts, the line type and the character limit.
engine::InputField* AddField(SceneObject* parent, const char* name, const std::string& hint, bool multiLine) {
    engine::Image* face = AddBox(parent, name, Palette::White, 30);
    engine::Text* typed = AddLabel(&face->GetSceneObject(), "Text", "", 46, Palette::Ink,
                                   multiLine ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleLeft);
    Stretch(&typed->GetSceneObject(), 24);
    engine::Text* placeholder = AddLabel(&face->GetSceneObject(), "Placeholder", hint, 44, kHint,
                                         multiLine ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleLeft);
    // The same inset and alignment as the typed text, so the hint stands exactly where typing will
    // begin.
    Stretch(&placeholder->GetSceneObject(), 24);
    auto* field = face->GetSceneObject().AddComponent<engine::InputField>();
    field->textComponent = typed;
    field->placeholder = placeholder;
    field->lineType = multiLine ? engine::InputField::LineType::MultiLineNewline : engine::InputField::LineType::SingleLine;
    // The short limit holds for the e-mail as well as for an option's text, since both are
    // single-line fields.
    field->characterLimit = multiLine ? 2000 : 120;
    return field;
}

// Every row is built with both a tick box and a text field, and Option receives the two. The field
// takes the width the box leaves: the box ends at 92 from the row's left edge and the field runs
// from 140 to 1100.
engine::Template OptionRowTemplate() {
    return engine::Template("Option", [](SceneObject& root) {
        root.AddComponent<engine::RectTransform>()->sizeDelta = {1100, 96};
        engine::Image* box = AddBox(&root, "Tick", Palette::White, 22);
        Place(&box->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {48, 0}, {88, 88});
        engine::Image* check = AddDisc(&box->GetSceneObject(), "Checkmark", Palette::Grass, 56);
        // The disc is the toggle's graphic and lies over the box; without this it would catch taps
        // meant for the box, the toggle's target.
        check->raycastTarget = false;
        auto* toggle = box->GetSceneObject().AddComponent<engine::Toggle>();
        toggle->targetGraphic = box;
        toggle->graphic = check;
        engine::InputField* field = AddField(&root, "OptionField", Tagged("SomethingElse"), false);
        Place(&field->GetSceneObject(), {0, 0}, {1, 1}, {70, 0}, {-140, -6});
        auto* option = root.AddComponent<Option>();
        option->SelectToggle = toggle;
        option->OptionField = field;
    });
}

// Three questions with four answers each. The layout of the question page counts on that number of
// rows, so check the space there before adding an answer.
GameData::FeedbackData Questions() {
    GameData::FeedbackData data;
    data.Questions = {
        {"What does your child like most?", {"Colouring pages", "Neon pictures", "Sounds and voices", ""}, {}},
        {"Was anything hard to use?", {"No, it was all easy", "Finding pictures", "The painting tools", ""}, {}},
        {"What should we add next?", {"More animals", "More vehicles", "More fairy tales", ""}, {}},
    };
    return data;
}

// In a card 1000 high the page is 680 high and raised by 20, so it runs from 360 down to -320
// around the card's centre. That is exactly from the title's lower edge to the top of the
// navigation buttons. Pages start hidden, and all of them fill the same place.
UIPanel* AddPage(SceneObject* card, const char* name) {
    SceneObject* page = AddUiObject(card, name);
    Place(page, {0, 0}, {1, 1}, {0, 20}, {-120, -320});
    page->SetActive(false);
    return page->AddComponent<UIPanel>();
}

}  // namespace

void RegisterFeedbackTemplates() {
    // Must be registered by the time a form is built, because the form's builder loads this row by
    // name.
    engine::Resources::Register("Feedback/Option", OptionRowTemplate());
    engine::Resources::Register("Feedback/Feedback", engine::Template("Feedback", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        // The form is put together while inactive and switched on in the last line, so it does not
        // come alive with half of its references unset.
        root.SetActive(false);
        Stretch(&AddBox(&root, "Backdrop", Palette::Dim, 0)->GetSceneObject());
        SceneObject* card = AddUiObject(&root, "Card");
        Centre(card, {0, 0}, {1400, 1000});
        // The negative inset lets the shadow reach 36 beyond the card on every side. It is added
        // before the face, so only that rim shows.
        Stretch(&AddShadow(card, "Shadow", Metrics::BoxRadius, 36)->GetSceneObject(), -36);
        Stretch(&AddBox(card, "Face", Palette::Cream, Metrics::BoxRadius)->GetSceneObject());
        engine::Text* title = AddLabel(card, "Title", Tagged("FeedbackTitle"), 72, Palette::Grape);
        title->bold = true;
        // Taking 300 off the width leaves 150 free at either end of the title's row, which keeps a
        // centred title away from the corner button.
        Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -30}, {-300, 110}, {0.5f, 1});

        auto* form = root.AddComponent<FeedbackSystem>();
        form->isActiveOnStart = false;
        form->FeedbackData = Questions();

        UIPanel* ratingPage = AddPage(card, "RatingPanel");
        SceneObject* ratingObject = &ratingPage->GetSceneObject();
        engine::Text* ask = AddLabel(ratingObject, "Ask", Tagged("FeedbackStars"), 60, Palette::Ink);
        ask->bold = true;
        Place(&ask->GetSceneObject(), {0, 1}, {1, 1}, {0, 0}, {0, 110}, {0.5f, 1});
        // Five fat tiles across the page, each a thumb's width and more.
        constexpr float kStar = 190;
        constexpr float kStarGap = 40;
        SceneObject* stars = AddUiObject(ratingObject, "Stars");
        // The row is 5 * 190 + 4 * 40 = 1110 wide, inside the page's 1400 - 120 = 1280. The layout
        // group does not stretch its children, so this sum must follow any change to their number
        // or size.
        Place(stars, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {5 * kStar + 4 * kStarGap, kStar});
        auto* starRow = stars->AddComponent<engine::HorizontalLayoutGroup>();
        starRow->spacing = kStarGap;
        starRow->childForceExpandWidth = starRow->childForceExpandHeight = false;
        starRow->childAlignment = engine::TextAnchor::MiddleCenter;
        auto* rating = ratingObject->AddComponent<Rating>();
        for (int i = 1; i <= 5; ++i) {
            engine::Image* star = AddBox(stars, "Star" + std::to_string(i), Palette::White, 48);
            Centre(&star->GetSceneObject(), {0, 0}, {kStar, kStar});
            // The yellow face is the toggle's graphic and covers the white tile when on. The
            // number is added after it and so stays readable in both states; neither takes taps,
            // which go to the tile.
            engine::Image* lit = AddBox(&star->GetSceneObject(), "Lit", Palette::Sun, 48);
            Stretch(&lit->GetSceneObject());
            lit->raycastTarget = false;
            // Ink reads on the white tile and on the lit yellow one alike; orange would not.
            engine::Text* number = AddLabel(&star->GetSceneObject(), "Number", std::to_string(i), 96, Palette::Ink);
            number->bold = true;
            number->raycastTarget = false;
            Stretch(&number->GetSceneObject());
            auto* toggle = star->GetSceneObject().AddComponent<engine::Toggle>();
            toggle->targetGraphic = star;
            toggle->graphic = lit;
            // The order matters: entry 0 is the tile numbered 1 and entry 4 the one numbered 5.
            rating->RatingStars.emplace_back(toggle);
        }
        form->Rating = rating;
        form->RatingPanel = ratingPage;

        SceneObject* questionObject = AddUiObject(card, "FeedbackPanel");
        // The same rectangle as in AddPage, written out because this page carries a FeedbackPanel
        // instead of a plain UIPanel. Keep the two in step.
        Place(questionObject, {0, 0}, {1, 1}, {0, 20}, {-120, -320});
        questionObject->SetActive(false);
        auto* questions = questionObject->AddComponent<FeedbackPanel>();
        engine::Text* question = AddLabel(questionObject, "QuestionText", "", 60, Palette::Ink);
        question->bold = true;
        Place(&question->GetSceneObject(), {0, 1}, {1, 1}, {0, 0}, {0, 110}, {0.5f, 1});
        SceneObject* rows = AddUiObject(questionObject, "Options");
        // The rows get 680 - 130 = 550 of the page's height and start 15 below the question's
        // 110-high line.
        Place(rows, {0, 0}, {1, 1}, {0, -60}, {0, -130});
        auto* rowLayout = rows->AddComponent<engine::VerticalLayoutGroup>();
        // Four rows of 96 with three gaps of 22 take 450 of the 550 available; a fifth would need
        // 568 and run over.
        rowLayout->spacing = 22;
        rowLayout->childForceExpandWidth = rowLayout->childForceExpandHeight = false;
        rowLayout->childAlignment = engine::TextAnchor::UpperCenter;
        questions->OptionsContainer = rows;
        questions->QuestionText = question;
        // The template is copied into the panel, which makes its rows from it. If the row is not
        // registered, OptionTemplate simply keeps its default value.
        if (const engine::Template* row = engine::Resources::Load("Feedback/Option")) questions->OptionTemplate = *row;
        form->FeedbackPanel = questions;

        UIPanel* suggestionPage = AddPage(card, "SuggestionPanel");
        SceneObject* suggestionObject = &suggestionPage->GetSceneObject();
        engine::Text* emailLabel = AddLabel(suggestionObject, "EmailLabel", Tagged("EmailLabel"), 46,
                                            Palette::Ink, engine::TextAnchor::MiddleLeft);
        // Measured down from the page's top, the e-mail label takes 10 to 80, its field 90 to 200
        // and the message label 220 to 290. The message field fills 305 to 660 of the page's 680,
        // so a change to one of these heights shifts everything below it.
        Place(&emailLabel->GetSceneObject(), {0, 1}, {1, 1}, {0, -10}, {0, 70}, {0.5f, 1});
        engine::InputField* email = AddField(suggestionObject, "EmailID", Tagged("EmailHint"), false);
        Place(&email->GetSceneObject(), {0, 1}, {1, 1}, {0, -90}, {0, 110}, {0.5f, 1});
        engine::Text* messageLabel = AddLabel(suggestionObject, "MessageLabel", Tagged("MessageLabel"), 46, Palette::Ink,
                                              engine::TextAnchor::MiddleLeft);
        Place(&messageLabel->GetSceneObject(), {0, 1}, {1, 1}, {0, -220}, {0, 70}, {0.5f, 1});
        engine::InputField* message = AddField(suggestionObject, "Message", Tagged("MessageHint"), true);
        // From under its label to 20 points above the navigation buttons.
        Place(&message->GetSceneObject(), {0, 0}, {1, 1}, {0, -142.5f}, {0, -325});
        form->EmailID = email;
        form->Message = message;
        form->SuggestionPanel = suggestionPage;

        // Place replaces the position AddButton gave with one anchored to the card's bottom edge.
        // The centre 110 above that edge puts the 140-high buttons between 40 and 180, just below
        // the pages.
        auto navButton = [card](const char* name, const std::string& label, engine::Color color, float x) {
            engine::Button* button = AddButton(card, name, label, color, {340, 140});
            Place(&button->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {x, 110}, {340, 140});
            return button;
        };
        form->PreviousButton = navButton("PreviousButton", Tagged("ButtonBack"), Palette::Orange, -300);
        form->NextButton = navButton("NextButton", Tagged("ButtonNext"), Palette::Grass, 300);
        // Send has the very place of Next, so only one of the two may be active at a time; the
        // form holds both references for that.
        form->FinishButton = navButton("FinishButton", Tagged("ButtonSend"), Palette::Grass, 300);
        engine::Button* close = AddBackButton(card);
        // This corner button goes into the panel's own list of back buttons, separate from
        // PreviousButton, which belongs to the paging.
        form->BackButtons.emplace_back(close);
        root.SetActive(true);
    }));
}

}  // namespace wobblo::scenes
