// Marks a field as a console variable of the debug options panel only: it never takes remote values.
//   XVar(t.Field("CurrentHealth", &Player::CurrentHealth), XConsoleVarAttribute(""));
#pragma once

#include <string>

#include "framework/config/XVarAttribute.h"

namespace Classes::Core::Config {

class XConsoleVarAttribute : public XVarAttribute {
public:
    // An empty name derives "<class>.<member>".
    explicit XConsoleVarAttribute(std::string customName)
        : XVarAttribute(false, true, "", std::move(customName)) {}
};

}  // namespace Classes::Core::Config
