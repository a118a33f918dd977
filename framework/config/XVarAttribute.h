// Marks a field of a class's field table as a remote variable (its key and provider) and as a console
// variable of the debug options panel. It is the table's flags, built the way the attribute is declared:
//   XVar(t.Field("MaxHealth", &Player::MaxHealth), XVarAttribute("p_maxhealth"));
//   XVar(t.Field("LevelsPrefabsCustomOrder", &GameController::LevelsPrefabsCustomOrder),
//        XVarAttribute(true, false, "", "").WithRemoteProviderType(XVarRemoteProviderType::Service));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FieldTable.h"

namespace Classes::Core::Config {

// Which provider serves a remote variable. Both: the remote-configuration service when it holds the key,
// else the analytics provider.
enum class XVarRemoteProviderType : std::int32_t { Both = 0, Service = 1, Analytics = 2 };

class XVarAttribute {
public:
    // Keys longer than this still work; the warning keeps them short for the analytics dashboards.
    static constexpr std::size_t MaxRemoteVarNameLength = 12;

    // A remote variable that is also a console variable.
    explicit XVarAttribute(std::string remoteName);
    // Both constructors end here, which warns about a remote name longer than twelve characters.
    XVarAttribute(bool isRemoteVar, bool isConsoleVar, std::string customRemoteVarName,
                  std::string customConsoleVarName);

    // Properties set by name in the declaration.
    XVarAttribute& WithRemoteProviderType(XVarRemoteProviderType type);
    XVarAttribute& WithIsConsoleVar(bool isConsoleVar);

    // What a field's flags say, without checking the name again (the check ran when the table was built).
    static XVarAttribute FromFlags(const engine::FieldFlags& flags);
    void ApplyTo(engine::FieldFlags& flags) const;

    // The custom remote name, else "<simple class name of the object>.<field name>" (no length limit).
    std::string GetRemoteVarName(std::string_view className, const engine::FieldAccessor& field) const;
    // The custom console name, else "<simple type name>.<member name>": category before the dot.
    std::string GetConsoleVarCategoryAndName(std::string_view typeName, std::string_view memberName) const;

    bool IsRemoteVar = false;
    bool IsConsoleVar = false;
    std::string CustomRemoteVarName;   // empty: derived
    std::string CustomConsoleVarName;  // empty: derived
    XVarRemoteProviderType RemoteProviderType = XVarRemoteProviderType::Both;

private:
    XVarAttribute() = default;
};

// Gives a table entry the attribute's flags; returns the entry for further options.
engine::FieldOptions XVar(engine::FieldOptions field, const XVarAttribute& attribute);

}  // namespace Classes::Core::Config
