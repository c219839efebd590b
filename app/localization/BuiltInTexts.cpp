/*
 * Holds the program's English wording in one constant table that pairs a tag with its text, and
 * answers questions about it. One function hands out the whole table in its written order, one
 * finds the text for a tag, and one joins a tag and its text into a single string, relying on the
 * lookup for the text. The table is fixed at compile time and nothing here changes it, so the
 * functions share no mutable state, need no set-up call and can run in any order and on any
 * thread.
 */
#include "app/localization/BuiltInTexts.hpp"

#include <algorithm>

namespace wobblo {

namespace {

// "XX" in a text is replaced by a number or a reason where it is shown.
constexpr BuiltInText kTexts[] = {
    // Start-up, downloads and connection.
    {"AppName", "Wobblo"},
    {"Loading", "Loading"},
    {"SplashVersion", "v : XX"},
    {"ConfigLoaded", "Config Loaded..."},
    {"OnDownloadData", "Loading coloring pages..."},
    {"OnDownloadDataFailure", "Download Failure, Try Again..."},
    {"OnDownloadInterrupt", "Oops Download failed, please try again."},
    {"OnOops", "Oops!, There seems to be an issue...."},
    {"OnOffline", "You are offline.Check your internet connection to continue"},
    {"CheckConnection", "Check Your Connection!"},
    // Dialog buttons.
    {"Yes", "Yes"},
    {"No", "No"},
    {"OK", "OK"},
    // The main menu.
    {"PickPicture", "Pick a picture to colour!"},
    {"MyPictures", "My pictures"},
    {"GrownUps", "Grown-ups"},
    {"New", "New"},
    {"Free", "Free"},
    {"FilterFavourites", "Favourites"},
    {"Search", "Search"},
    {"SearchHint", "Find a picture: cat, car, fish..."},
    {"NothingNewThisWeek", "nothing new this week"},
    {"NoFavouritesYet", "Tap a heart on a picture to keep it here!"},
    {"NoPicturesFound", "No pictures for that word. Try another one!"},
    // My pictures.
    {"ContinueColouring", "continue colouring"},
    {"MyPicturesEmpty", "Colour a picture and it will wait for you here!"},
    // The colouring screen.
    {"ToolBrush", "Brush"},
    {"ToolGlow", "Glow"},
    {"ToolCrayon", "Crayon"},
    {"ToolFill", "Fill"},
    {"ToolEraser", "Eraser"},
    {"ToolTexture", "Texture"},
    {"ToolPattern", "Pattern"},
    {"ToolStamp", "Stamp"},
    {"ButtonHome", "Home"},
    {"ButtonUndo", "Undo"},
    {"ButtonRedo", "Redo"},
    {"ButtonClear", "Clear"},
    {"ButtonSize", "Size"},
    {"ButtonMove", "Move"},
    {"ButtonZoom", "Zoom"},
    {"ButtonSave", "Save"},
    {"ButtonDone", "Done"},
    {"PanelColours", "Colours"},
    {"PanelTextures", "Textures"},
    {"PanelPatterns", "Patterns"},
    {"PanelStamps", "Stamps"},
    {"BrushSize", "Brush size"},
    {"NoCamera", "No camera here, so let's colour on paper!"},
    {"OnClickResetButton", "Would you like to clear the painting?"},
    // The finish screen, saving and the time-lapse.
    {"WellDone", "Well done!"},
    {"LetsColour", "Let's colour it!"},
    {"ReplayWatch", "watch"},
    {"ReplaySaveVideo", "save video"},
    {"OnSaveVideo", "Your video is saved in "},
    {"OnSaveVideoFailed", "The video could not be saved."},
    {"OnSaveToGallery", " Save to Gallery ?"},
    {"OnSaveImage", "Your masterpiece is saved!"},
    {"OnSaveImageFailed", "Please grant permission to save!"},
    {"OnSaveToGalleryFailed", "Sorry, the picture could not be saved."},
    {"OnPictureNotSaved", "Your picture could not be saved. Please call a grown-up to help!"},
    {"OnSaveFailed", "Saving failed: XX"},
    {"OnSaveFailedNoSpace", "Saving failed: no space left on device"},
    {"OnSaveFailedReadOnly", "Saving failed: the folder is read-only"},
    // The parental gate.
    {"GateAsk", "Grown-ups: tap the numbers"},
    {"HoldMe", "Hold me"},
    {"HoldButton", "Hold The button for XX Secs"},
    {"Success", "Success"},
    {"NumberOne", "One"},
    {"NumberTwo", "Two"},
    {"NumberThree", "Three"},
    {"NumberFour", "Four"},
    {"NumberFive", "Five"},
    {"NumberSix", "Six"},
    {"NumberSeven", "Seven"},
    {"NumberEight", "Eight"},
    {"NumberNine", "Nine"},
    // The settings and the statistics.
    {"SettingsTitle", "Settings for grown-ups"},
    {"Music", "Music"},
    {"Sounds", "Sounds"},
    {"Streaming", "Streaming"},
    {"Autoplay", "Autoplay"},
    {"SwitchOn", "On"},
    {"SwitchOff", "Off"},
    {"Language", "Language"},
    {"ChooseLanguage", "Language"},
    {"EraseDownloads", "Erase downloads"},
    {"Feedback", "Feedback"},
    {"QuestionsButton", "Questions?"},
    {"ColouringTime", "Colouring time"},
    {"StatAllTogether", "All together"},
    {"StatToday", "Today"},
    {"StatPicturesToday", "Pictures today"},
    {"StatPicturesInAll", "Pictures in all"},
    {"Minutes", "minute(s)"},
    {"LikeUs", "Like us"},
    {"WatchUs", "Watch us"},
    {"VisitUs", "Visit us"},
    {"Privacy", "Privacy"},
    {"VersionLine", "Version: XX"},
    {"MoreApps", "More apps from Wobblo"},
    {"MoreAppsWaiting", "Our other apps show here once Wobblo has been online."},
    {"OnEraseContent", "Would you like to erase all downloaded Videos , Stories and Pictures ?"},
    {"OnContentErased", "Space freed: "},
    {"OnDoULike", "Do you like Wobblo?"},
    {"OnNotWorking", "Is Wobblo not working the way it should?\nor Do you have any Questions?"},
    {"HappyWithApp", "Happy with our App?"},
    {"RateTitle", "Would you rate us?"},
    {"RateButton", "Rate Wobblo"},
    // The feedback form.
    {"FeedbackTitle", "Tell us what you think"},
    {"FeedbackStars", "How many stars would you give Wobblo?"},
    {"FeedbackLikeMost", "What does your child like most?"},
    {"AnswerPages", "Colouring pages"},
    {"AnswerNeon", "Neon pictures"},
    {"AnswerSounds", "Sounds and voices"},
    {"FeedbackHard", "Was anything hard to use?"},
    {"AnswerEasy", "No, it was all easy"},
    {"AnswerFinding", "Finding pictures"},
    {"AnswerTools", "The painting tools"},
    {"FeedbackNext", "What should we add next?"},
    {"AnswerAnimals", "More animals"},
    {"AnswerVehicles", "More vehicles"},
    {"AnswerFairyTales", "More fairy tales"},
    {"SomethingElse", "Something else? Type it here"},
    {"EmailLabel", "Your e-mail (if you want an answer)"},
    {"EmailHint", "name@example.org"},
    {"MessageLabel", "Your message"},
    {"MessageHint", "Tell us anything"},
    {"ButtonBack", "Back"},
    {"ButtonNext", "Next"},
    {"ButtonSend", "Send"},
    {"OnFinishFeedback", "Thanks for your feedback!"},
    {"OnFeedbackNotSent", "Mail is not set up on this device, so it was not sent."},
    {"OnFeedbackSendFailed", "Sorry, your message could not be sent. We will try again later."},
    {"OnEarlierFeedbackSent", "Your earlier message was sent."},
};

}  // namespace

// The span refers to the table itself, not to a copy. The table has static storage, so the span
// and its entries stay valid for the whole run, and entries come in the order they are written
// above.
std::span<const BuiltInText> BuiltInTexts() { return kTexts; }

// The tag must match exactly, case included: "Yes" gives "Yes", while "yes" gives none. The
// returned view points at the table's constant text rather than at the argument, so it may outlive
// the string that `tag` views. Placeholders come back untouched: "VersionLine" gives "Version:
// XX", and filling in the XX is left to the caller.
std::optional<std::string_view> BuiltInEnglish(std::string_view tag) {
    // A scan from the front, because the table is grouped by screen and not sorted by tag; a
    // binary search would miss entries. If a tag were entered twice, the first entry would win.
    const auto* found = std::find_if(std::begin(kTexts), std::end(kTexts), [tag](const BuiltInText& t) { return tag == t.tag; });
    // The end pointer is one past the last entry and must not be read, so an unknown tag leaves
    // here, before the text is fetched.
    if (found == std::end(kTexts)) return std::nullopt;
    return found->english;
}

// Gives "tag:text", for example "OnOffline" becomes "OnOffline:You are offline.Check your internet
// connection to continue". A text may hold colons of its own, as "OnSaveFailed:Saving failed: XX"
// does, but no tag in the table has one, so for these tags the first colon is the separator.
std::string Tagged(std::string_view tag) {
    // An unknown tag stands in for its own text, so "Foo" gives "Foo:Foo" and the part after the
    // colon is missing only for an empty tag. Both parts are copied into the new string, so the
    // result does not depend on the lifetime of `tag`.
    return std::string(tag) + ":" + std::string(BuiltInEnglish(tag).value_or(tag));
}

}  // namespace wobblo
