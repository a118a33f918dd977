/*
 * Carries a variable's remote and console settings between its declaration and the flags of its
 * field table entry. XVar writes an attribute into the flags when the table is built; FromFlags
 * rebuilds it when XConfig applies remote values and needs the key and provider. Custom names win
 * over names derived from class and member.
 */
#include "framework/config/XVarAttribute.h"

#include "engine/core/Log.h"

namespace Classes::Core::Config {
namespace {

// Keys are compared with what the dashboards show, which counts characters, not bytes.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

XVarAttribute::XVarAttribute(std::string remoteName) : XVarAttribute(true, true, std::move(remoteName), "") {}

XVarAttribute::XVarAttribute(bool isRemoteVar, bool isConsoleVar, std::string customRemoteVarName,
                             std::string customConsoleVarName)
    : IsRemoteVar(isRemoteVar),
      IsConsoleVar(isConsoleVar),
      CustomRemoteVarName(std::move(customRemoteVarName)),
      CustomConsoleVarName(std::move(customConsoleVarName)) {
    // Only warns; the name is kept whole. Derived names are not measured, as the custom name is
    // empty then. The message spells out the 12, so it has to change together with the constant.
    if (CharacterCount(CustomRemoteVarName) > MaxRemoteVarNameLength)
        engine::Log::Warning("XConfig remote var name len > 12 (" + CustomRemoteVarName + ")");
}

XVarAttribute& XVarAttribute::WithRemoteProviderType(XVarRemoteProviderType type) {
    RemoteProviderType = type;
    // Returns the object itself for chaining; on a temporary, the reference is valid only until
    // the end of the full expression.
    return *this;
}

XVarAttribute& XVarAttribute::WithIsConsoleVar(bool isConsoleVar) {
    IsConsoleVar = isConsoleVar;
    return *this;
}

XVarAttribute XVarAttribute::FromFlags(const engine::FieldFlags& flags) {
    // The private default constructor skips the length check, which would otherwise repeat its
    // warning on every update pass.
    XVarAttribute a;
    a.IsRemoteVar = flags.IsRemote;
    a.IsConsoleVar = flags.IsConsole;
    a.CustomRemoteVarName = flags.RemoteKey;
    a.CustomConsoleVarName = flags.ConsoleName;
    a.RemoteProviderType = static_cast<XVarRemoteProviderType>(flags.Provider);
    return a;
}

// Mirror of FromFlags: a setting added to one must be added to the other or it is lost on the way.
// Flags not listed, such as IsConsoleAction, keep their values.
void XVarAttribute::ApplyTo(engine::FieldFlags& flags) const {
    flags.IsRemote = IsRemoteVar;
    flags.IsConsole = IsConsoleVar;
    flags.RemoteKey = CustomRemoteVarName;
    flags.ConsoleName = CustomConsoleVarName;
    flags.Provider = static_cast<int>(RemoteProviderType);
}

std::string XVarAttribute::GetRemoteVarName(std::string_view className,
                                            const engine::FieldAccessor& field) const {
    if (!CustomRemoteVarName.empty()) return CustomRemoteVarName;
    // Class "Player" with field "MaxHealth" gives "Player.MaxHealth", so renaming either one
    // changes the key looked up at the provider.
    return std::string(className) + "." + field.Name;
}

std::string XVarAttribute::GetConsoleVarCategoryAndName(std::string_view typeName,
                                                        std::string_view memberName) const {
    // A custom name is used whole, without the type in front, so it has to bring its own category.
    if (!CustomConsoleVarName.empty()) return CustomConsoleVarName;
    return std::string(typeName) + "." + std::string(memberName);
}

engine::FieldOptions XVar(engine::FieldOptions field, const XVarAttribute& attribute) {
    attribute.ApplyTo(field.Accessor().Flags);
    return field;
}

}  // namespace Classes::Core::Config
