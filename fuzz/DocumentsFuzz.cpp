#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/JsonReader.hpp"
#include "app/content/ConfigInfo.hpp"
#include "app/core/DocumentLimits.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/LocalizationData.hpp"
#include "engine/encoding/Utf8.hpp"
#include "engine/render/TextLayout.hpp"

namespace {

// Every character eight pixels wide, as a stand-in for the font.
int EightPerCharacter(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i = engine::NextCharacter(text, i)) ++count;
    return count * 8;
}

// What a tile shows of a title: one line cut to its width, or a few wrapped lines.
void LayOut(const std::string& title) {
    if (engine::FitWithEllipsis(title, 320, EightPerCharacter).size() > 40 * 4 + 3) std::abort();
    if (engine::WrapLines(title, 320, EightPerCharacter, 4).size() > 4) std::abort();
}

std::string Describe(const wobblo::CatalogueLists& lists) {
    std::string text;
    for (const wobblo::Category& c : lists.AllCategories) text += c.Name + '|' + c.Thumbnail + '|' + c.CategoryData.dump() + '\n';
    for (const wobblo::Item& i : lists.AllItems) text += i.ToJson().dump() + '\n';
    for (const wobblo::Item& i : lists.AllFreeItems) text += i.UID + '\n';
    return text;
}

// A level's records are what its JSON nodes read as, node for node.
void ReadLevel(const wobblo::SharedJson& nodes) {
    for (bool byPosition : {false, true}) {
        const wobblo::LevelNodeList level = wobblo::LevelNodes(nodes, byPosition);
        for (std::size_t i = 0; i < level.size(); ++i) {
            const std::optional<wobblo::Category> category = level.CategoryAt(i);
            const std::optional<wobblo::Item> item = level.ItemAt(i);
            if (category.has_value() == item.has_value()) std::abort();
            if (category) {
                const auto written = wobblo::Category::FromJson(level.at(i));
                if (!written || written->Name != category->Name || written->CategoryData != category->CategoryData) std::abort();
                LayOut(category->Name);
            }
            if (item) {
                const auto written = wobblo::Item::FromJson(level.at(i));
                if (!written || written->ToJson() != item->ToJson()) std::abort();
                LayOut(item->Name);
            }
        }
    }
}

}  // namespace

// A document from the content server read the way the program reads it, as any of the documents
// it could be: the version file, the localization table, the catalogue with its lists, levels and
// tile titles. Whatever passes the document check must be read without a crash, and what is read
// must be valid UTF-8 all the way to the text written back out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (wobblo::DocumentLimits::Check(text, "fuzz input") != wobblo::DocumentLimits::Verdict::Accepted) return 0;
    if (!engine::IsValidUtf8(text)) std::abort();

    (void)wobblo::ConfigInfo::Parse(text);
    (void)wobblo::Utilities::ParseJsonAs<wobblo::GameData::LocalizationData>(text);
    (void)wobblo::Utilities::ParseJsonAs<nlohmann::ordered_json>(text);

    const auto collection = wobblo::CategoryCollection::Parse(text);
    // The records are read straight from the parsed document: they must be those a tree of the
    // same text gives.
    const nlohmann::ordered_json tree = wobblo::ParseOrderedJson(text);
    if (collection.has_value() != (!tree.is_discarded() && tree.is_object())) std::abort();
    if (!collection) return 0;
    const nlohmann::ordered_json* roots = wobblo::FindKey(tree, "Collections");
    const wobblo::CatalogueLists fromTree =
        wobblo::CatalogueLists::Build(roots != nullptr && roots->is_array() ? *roots : nlohmann::ordered_json::array());
    if (Describe(wobblo::CatalogueLists::Build(collection->Collections)) != Describe(fromTree)) std::abort();
    ReadLevel(collection->Collections);
    const wobblo::CatalogueLists lists = wobblo::CatalogueLists::Build(collection->Collections);
    for (const wobblo::Category& category : lists.AllCategories) {
        if (category.CategoryData.is_array()) ReadLevel(category.CategoryData);
    }
    // The picture stage scans each free page's payload as text: it must dump without throwing.
    for (const wobblo::Item& item : lists.AllFreeItems) (void)item.Data.dump(2);
    return 0;
}
