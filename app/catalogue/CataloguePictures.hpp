#pragma once

#include <string>
#include <vector>

#include "app/catalogue/CatalogueStore.hpp"

namespace wobblo {

// The pictures the start-up's picture stage downloads for a catalogue: every category's and
// item's thumbnail, then the picture addresses in the payloads of the free items.
std::vector<std::string> PictureRequestList(const CatalogueStore::Catalogue& catalogue);
// Picture addresses in a text, as the picture stage matches them.
std::vector<std::string> FindPictureAddresses(const std::string& text);
// The pictures of every catalogue the stored main configuration names (the colouring book and the
// other apps), so the pictures of each are on the device for the next start without a network.
// Documents that are not catalogues give no pictures.
std::vector<std::string> StoredCataloguePictures();

}  // namespace wobblo
