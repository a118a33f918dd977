/*
 * Holds the one vector shared by every caller, built on first use.
 */
#include "framework/random/NRRListWrappers.h"

namespace Classes::Core {

std::vector<std::shared_ptr<NRRListWrapperBase>>& NRRListWrappers::wrappers() {
    static std::vector<std::shared_ptr<NRRListWrapperBase>> all;
    return all;
}

}  // namespace Classes::Core
