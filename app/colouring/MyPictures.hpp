#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/catalogue/Item.hpp"
#include "app/colouring/ReplayPlayer.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"

namespace wobblo {

// A page the child has coloured: its catalogue entry, the page as the canvas opens it, and where
// its picture is kept.
struct SavedPicture {
    Item item;
    std::shared_ptr<WobbloColoringConfig> page;
    std::filesystem::path picture;
    std::filesystem::file_time_type when;
};

// Every picture the child has coloured, for the "My pictures" screen.
class MyPictures {
public:
    // The colouring pages among `items` that have a picture kept, newest first, each page once.
    // Neon and selfie pages keep nothing, so they never show.
    static std::vector<SavedPicture> Find(const std::vector<Item>& items);
    // The items of the colouring catalogue as last stored; none before it was ever fetched.
    static std::vector<Item> StoredItems();
    // What a replay of the picture plays: its log, or, for a picture older than logs, the
    // picture itself fading in.
    static ReplaySource ReplayOf(const SavedPicture& picture);
};

}  // namespace wobblo
