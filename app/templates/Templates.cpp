/*
 * Gathers the popup, toast, loader and catalogue template registrations into one call.
 */
#include "app/templates/Templates.hpp"

namespace wobblo::scenes {

void RegisterTemplates() {
    RegisterPopUpBoxTemplate();
    RegisterToastTemplate();
    RegisterLoaderTemplates();
    RegisterCatalogueTemplates();
}

}  // namespace wobblo::scenes
