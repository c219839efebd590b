/*
 * Turns presses on the catalogue's navigation bar into new levels of the catalogue. Creating the
 * bar wires each widget to a small starter, which runs a task; the filter tasks gather items from
 * the category system's lists, write them back to JSON nodes and let PopulateContents open a
 * sub-level with them. The search task hands over the items and opens its own panel instead. The
 * tasks span many frames, so those that need the category system after a wait look it up again,
 * and a note is placed only once the sub-level exists.
 */
#include "app/catalogue/CategoryRoot.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/SearchManager.hpp"
#include "app/core/DateTimeExtensions.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/lists/EmptyShelfNote.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIViewController.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {

// An absent date reads as 0; text that is no number reads as none, and such an item is not new.
std::optional<long long> ReadUnixTime(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "1700" gives 1700, while "1700x" stops early and ""
    // never gets here. A value too large for the type sets the error and is refused as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// When nothing came in the last week, New shows this many of the newest pages instead.
constexpr std::size_t kNewestShown = 8;

std::string Localized(std::string_view key, const char* english) {
    return LocalizedText::GetLocalizedText(key).value_or(english);
}

// The newest dated pages, youngest first.
std::vector<Item> Newest(const std::vector<Item>& items, std::size_t count) {
    // Pointers keep the sort from moving whole records; they aim into the caller's list, and only
    // the chosen items are copied at the end.
    std::vector<std::pair<long long, const Item*>> dated;
    for (const Item& item : items) {
        std::optional<long long> uploaded = ReadUnixTime(item.UploadDate);
        if (uploaded && !item.UploadDate.empty()) dated.emplace_back(*uploaded, &item);
    }
    // Stable, so pages with the same time keep their catalogue order: times 50, 90, 50 with a
    // count of 2 give the 90 and then the first 50.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Item> newest;
    for (std::size_t i = 0; i < dated.size() && i < count; ++i) newest.push_back(*dated[i].second);
    return newest;
}

// The note on the shelf that was just filled, shown or hidden.
void Note(CategorySystemInfo& system, bool show, const char* picture, const std::string& text, bool besideTiles,
          const std::string& spokenTag) {
    // SubLevelContent is set while the level is being opened, so this has to run after
    // PopulateContents has been awaited.
    if (!system.SubLevelContent) return;
    EmptyShelfNote* note = EmptyShelfNote::In(system.SubLevelContent->GetSceneObject());
    if (note == nullptr) return;
    if (show)
        note->Show(picture, text, besideTiles, spokenTag);
    else
        note->Hide();
}

Json AsNodes(const std::vector<Item>& items) {
    // Starts as an array, so an empty list still becomes an empty level. A null would send
    // PopulateContents down its path for a parent without children.
    Json nodes = Json::array();
    for (const Item& item : items) nodes.push_back(item.ToJson());
    return nodes;
}

}  // namespace

CategorySystemInfo* CategoryRoot::CategorySystem() {
    if (!_categorySystemInfo) _categorySystemInfo = GetSceneObject().GetRoot()->GetComponent<CategorySystemInfo>();
    return _categorySystemInfo.Get();
}

void CategoryRoot::OnEnable() {
    CategorySystemInfo* system = CategorySystem();
    if (!NavGroup || system == nullptr || !system->CategoryContent) return;
    // Back at the root level no filter is chosen any more.
    engine::Ref<engine::ToggleGroup> group = NavGroup;
    // The listener holds the toggle group and not the bar, and checks the group again when it
    // runs.
    system->CategoryContent->CallBackOnReadyToActivate.AddListener([group] {
        if (!group) return;
        for (engine::Toggle* toggle : group->GetToggles()) toggle->SetIsOn(false);
    });
}

void CategoryRoot::OnCreate() {
    UIPanel::OnCreate();
    engine::Ref<CategoryRoot> self(this);
    auto wire = [&self](const engine::Ref<engine::Toggle>& toggle, void (CategoryRoot::*press)()) {
        if (!toggle) return;
        // Clearing first keeps one press from starting the same task twice, but also drops
        // listeners added to the widget earlier.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->onValueChanged.AddListener([self, press](bool on) {
            // Only switching on opens a level, so clearing the filters on the way back to the root
            // starts nothing.
            if (on && self) (self.Get()->*press)();
        });
    };
    wire(NewButton, &CategoryRoot::PressNew);
    wire(FreeButton, &CategoryRoot::PressFree);
    wire(FavButton, &CategoryRoot::PressFav);
    if (SearchButton) {
        SearchButton->onClick.RemoveAllListeners();
        SearchButton->onClick.AddListener([self] {
            if (self) self->PressSearch();
        });
    }
}

engine::Task CategoryRoot::OnPressNew() {
    UILoader::StartShared();
    std::vector<Item> recent;
    const std::string today = DateTimeExtensions::GetCurrentUnixTime();
    CategorySystemInfo* system = CategorySystem();
    if (system != nullptr && !system->AllItems.empty()) {
        const long long now = ReadUnixTime(today).value_or(0);
        // Held here: the loop waits a frame for each item, and the system may go meanwhile.
        const SharedList<Item> items = system->AllItems;
        for (const Item& item : items) {
            std::optional<long long> uploaded = ReadUnixTime(item.UploadDate);
            // With now at 1000000, an upload at 395201 is 604799 seconds old and counts as new,
            // while one at 395200 is exactly NewItemAge old and doesn't. A date in the future
            // gives a negative age and counts as new.
            if (uploaded && now - *uploaded < NewItemAge) recent.push_back(item);
            // One frame per item keeps the bar responsive, at the price of time that grows with
            // the catalogue: 300 items take 300 frames.
            co_await engine::NextFrame();
        }
        // A week without new pages still shows pages: the newest ones, and says so.
        const bool nothingNew = recent.empty();
        if (nothingNew) recent = Newest(items, kNewestShown);
        // The pointer from before the loop may be stale after so many frames, so it is fetched
        // anew, and once more after the level is filled.
        if ((system = CategorySystem()) != nullptr) {
            co_await system->PopulateContents(AsNodes(recent), true, "New Arrivals", true, std::nullopt, nullptr,
                                              false);
            if ((system = CategorySystem()) != nullptr)
                Note(*system, nothingNew, "new", Localized("NothingNewThisWeek", "nothing new this week"), !recent.empty(),
                     "NothingNewThisWeek");
        }
    }
    // Also ends the loader when there was no system or no item, where FillLevel never ran to stop
    // it.
    UILoader::ForceStopShared();
    co_await engine::WaitForEndOfFrame();
}

engine::Task CategoryRoot::OnPressFree() {
    // No loader is started here, because FillLevel starts it when it activates the panel.
    if (CategorySystemInfo* system = CategorySystem())
        co_await system->PopulateContents(AsNodes(system->AllFreeItems), true, "Free for You", true, std::nullopt,
                                          nullptr, false);
    co_await engine::WaitForEndOfFrame();
}

engine::Task CategoryRoot::OnPressFav() {
    UILoader::StartShared();
    if (CategorySystemInfo* system = CategorySystem()) {
        // FillLevel prefers the parent's name to the separate title, so the panel is headed "Your
        // Favorites" although the title passed below is empty.
        Category parent("Your Favorites", system->FavIconLink, nullptr);
        co_await system->PopulateContents(AsNodes(system->FavoriteItems), true, "", true, parent, nullptr, false);
        if ((system = CategorySystem()) != nullptr)
            Note(*system, system->FavoriteItems.empty(), "heart",
                 Localized("NoFavouritesYet", "Tap a heart on a picture to keep it here!"), false, "NoFavouritesYet");
    }
    co_await engine::WaitForEndOfFrame();
    UILoader::ForceStopShared();
}

engine::Task CategoryRoot::OnPressSearch() {
    if (CategorySystemInfo* system = CategorySystem()) {
        std::vector<const TaggedElement*> elements;
        // The elements are addresses inside AllItems and not copies, so they are good only as long
        // as that list is kept alive.
        for (const Item& item : system->AllItems) elements.push_back(&item);
        SearchManager::SetData(elements, true);
    }
    co_await engine::WaitForEndOfFrame();
    // Opened after the data is set, and also when there is no catalogue to search.
    if (SearchPanel) ViewController().Activate(SearchPanel.Get(), UIType::NormalView);
}

// The wiring in OnCreate takes plain void members, so each task gets a starter that runs it on
// this component.
void CategoryRoot::PressNew() { StartTask(OnPressNew()); }
void CategoryRoot::PressFree() { StartTask(OnPressFree()); }
void CategoryRoot::PressFav() { StartTask(OnPressFav()); }
void CategoryRoot::PressSearch() { StartTask(OnPressSearch()); }

}  // namespace wobblo
