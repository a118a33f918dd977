// Marks a method of a field table as an action that the debug options panel can invoke:
//   XConsoleAction(t.Action("ShowInterstitial", &AdsController::ShowInterstitial));
#pragma once

#include "engine/core/FieldTable.h"

namespace Classes::Core::Config {

class XConsoleActionAttribute {
public:
    void ApplyTo(engine::FieldFlags& flags) const { flags.IsConsoleAction = true; }
};

inline engine::FieldOptions XConsoleAction(engine::FieldOptions action,
                                           const XConsoleActionAttribute& attribute = {}) {
    attribute.ApplyTo(action.Accessor().Flags);
    return action;
}

}  // namespace Classes::Core::Config
