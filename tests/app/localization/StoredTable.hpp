#pragma once

#include <string>

#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/persistence/LocalDataManager.hpp"

namespace testsupport {

// Stores a localization table as the configuration fetch stores it, and has the texts read it anew.
inline void StoreLocalizationTable(const std::string& json) {
    const std::string url = "http://127.0.0.1:9/JSONs/Localization.json";
    wobblo::FileManager::Instance();
    wobblo::LocalDataManager::SaveData().MainConfigData["LocalizationData"] = url;
    wobblo::Utilities::SaveJson(json, wobblo::FileManager::GetFileId(url), wobblo::FileManager::GetFilePath(url).parent_path(),
                                ".json");
    wobblo::LocalizedText::ResetData();
}

}  // namespace testsupport
