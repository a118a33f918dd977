// Event arguments that carry one value, for events whose receivers need a single datum (an effect's result).
#pragma once

#include <utility>

#include "framework/flow/EventArgs.h"

namespace Classes::Core {

template <class T>
class GenericEventArgs : public EventArgs {
public:
    explicit GenericEventArgs(T data) : Data(std::move(data)) {}

    T Data;
};

}  // namespace Classes::Core
