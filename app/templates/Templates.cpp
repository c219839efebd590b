#include "app/templates/Templates.hpp"

namespace wobblo::scenes {

void RegisterTemplates() {
    RegisterPopUpBoxTemplate();
    RegisterToastTemplate();
    RegisterLoaderTemplates();
}

}  // namespace wobblo::scenes
