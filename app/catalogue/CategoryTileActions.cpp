// What taps on catalogue tiles do and how an item tile is prepared when it is bound.
#include <memory>
#include <regex>

#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ICategoryClickable.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/content/FileManager.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/EDialogBoxSizes.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {

// The payload's shape differs per content type, so its media files are found by their addresses
// wherever they sit. The unescaped dots are deliberate: content documents have long been matched
// this way, and tightening it would change which files count as the tile's.
std::vector<std::string> MediaFilesOf(const Item& item) {
    static const std::regex pattern(R"(\b(?:https?://|www\.)\S+(\.mp4|.mp3|.png)\b)",
                                    std::regex::ECMAScript | std::regex::icase | std::regex::multiline);
    const std::string text = item.Data.dump(4);
    std::vector<std::string> files;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        files.push_back(it->str());
    return files;
}

std::vector<std::string> FilesContaining(const std::vector<std::string>& files, const std::string& part) {
    std::vector<std::string> group;
    for (const std::string& file : files)
        if (file.find(part) != std::string::npos) group.push_back(file);
    return group;
}

}  // namespace

void CategorySystemInfo::OnInitialize(const Item& item, ThumbnailHelper& thumbnail) {
    const std::vector<std::string> mediaFiles = MediaFilesOf(item);
    const bool isFavorite = std::any_of(FavoriteItems.begin(), FavoriteItems.end(),
                                        [&item](const Item& favourite) { return favourite.UID == item.UID; });
    if (!mediaFiles.empty()) {
        engine::Ref<CategorySystemInfo> self(this);
        thumbnail.SetThumbnailState(FileManager::IsFileDownloaded(mediaFiles), true, isFavorite,
                                    [self, item](bool on) {
                                        if (!self) return;
                                        if (on)
                                            self->AddFavoriteTag(item);
                                        else
                                            self->RemoveFavoriteTag(item);
                                    });
        if (FileManager::IsDownloadInitiated(mediaFiles)) {
            thumbnail.IsDownloading = true;
            // The ring shows the share of the whole download, so each group's report is divided by
            // the number of groups requested so far.
            auto downloadFactor = std::make_shared<int>(0);
            engine::Ref<ThumbnailHelper> tile(&thumbnail);
            auto onProgress = [tile, downloadFactor](float p) {
                if (tile && *downloadFactor > 0) tile->ShowProgress(p / static_cast<float>(*downloadFactor));
            };
            auto onDone = [tile] {
                if (tile) tile->SetThumbnailState(true);
            };
            auto onFail = [tile] {
                engine::Log::Error("file Retrival error!!");
                if (UIToastNotification* toast = UIToastNotification::Instance())
                    toast->TriggerToast(LocalizedText::GetLocalizedText("OnDownloadInterrupt")
                                            .value_or("Oops Download failed, please try again."),
                                        2);
                if (tile) tile->SetThumbnailState(false);
            };
            const std::vector<std::string> images = FilesContaining(mediaFiles, ".png");
            const std::vector<std::string> videos = FilesContaining(mediaFiles, ".mp4");
            const std::vector<std::string> sounds = FilesContaining(mediaFiles, ".mp3");
            FileManager& files = FileManager::Instance();
            if (!images.empty()) {
                ++*downloadFactor;
                files.GetImage([onDone](const std::optional<ImageList>&) { onDone(); }, this, onFail, onProgress,
                               false, images);
            }
            for (const std::vector<std::string>* group : {&videos, &sounds}) {
                if (group->empty()) continue;
                ++*downloadFactor;
                files.GetVideo([onDone](const std::optional<VideoList>&) { onDone(); }, this, onFail, onProgress,
                               false, *group);
            }
        }
    }
    thumbnail.SetRelatedData(item);
    thumbnail.SetFreeContent(true);
}

void CategorySystemInfo::OnCategoryItemClicked(const Category& catObj, ThumbnailHelper& tHelper) {
    std::vector<std::string> pages;
    for (const Item& item : ItemsIn(catObj.CategoryData)) {
        for (const char* key : {"Outline", "Region"}) {
            auto found = item.Data.find(key);
            if (found == item.Data.end()) continue;
            pages.push_back(found->is_string() ? found->get<std::string>() : found->dump());
        }
    }
    engine::Ref<CategorySystemInfo> self(this);
    engine::Ref<ThumbnailHelper> tile(&tHelper);
    auto open = [self, catObj, tile] {
        if (!self) return;
        self->StartTask(
            self->PopulateContents(catObj.CategoryData, true, catObj.Name, true, catObj, tile, false));
    };
    // Nothing to fetch (a category of sub-categories, or one built without children such as the
    // favourites tile): a request for no files would only fail, so the level opens directly and a
    // childless one reaches its content type's handler through PopulateContents.
    if (pages.empty()) {
        open();
        return;
    }
    UILoader::StartShared();
    FileManager::Instance().GetImage(
        [open](const std::optional<ImageList>&) { open(); }, this,
        [] {
            UILoader::ForceStopShared();
            if (UIPopupBox* box = UIPopupBox::Instance())
                box->SetDataOk("Please connect to internet to download the Coloring Sheets", {},
                               EDialogBoxSizes::Large_Landscape, false);
        },
        {}, false, pages);
}

void CategorySystemInfo::OnClick(const Json& jData, ThumbnailHelper* thumbnail) {
    std::optional<Category> category = Category::FromJson(jData);
    std::optional<Item> item = Item::FromJson(jData);
    RouteClick(category ? &*category : nullptr, item ? &*item : nullptr, thumbnail);
}

void CategorySystemInfo::RouteClick(const Category* category, const Item* item, ThumbnailHelper* thumbnail) {
    if (thumbnail == nullptr) return;
    thumbnail->IsDownloading = false;
    engine::Ref<ThumbnailHelper> tile(thumbnail);
    for (const ContentType& type : SupportedContentTypes) {
        if (!type.ActionOnClick) continue;
        const bool matches = (category && type.Name == category->Name) ||
                             (item && type.Name == (type.MatchWithName ? item->Name : item->ContentType));
        if (!matches) continue;
        // A handler may have destroyed the tile or switched screens.
        if (!tile) return;
        auto* handler = dynamic_cast<ICategoryClickable*>(type.ActionOnClick.GetOrAdd(tile->GetSceneObject()));
        if (handler != nullptr) handler->OnClick(*this, *tile);
    }
}

}  // namespace wobblo
