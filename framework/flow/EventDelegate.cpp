/*
 * Turns the type of a handler signature into readable text for log lines, falling back to the raw
 * type name when demangling fails.
 */
#include "framework/flow/EventDelegate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Classes::Core {

std::string EventDelegate::SignatureName() const {
    return IsEmpty() ? "nothing" : SignatureName(signature);
}

std::string EventDelegate::SignatureName(std::type_index signature) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the std::free deleter.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(signature.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(signature.name());
}

}  // namespace Classes::Core
