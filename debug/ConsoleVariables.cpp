/*
 * Flattens the registered containers' field tables into entries that pair a field accessor with
 * its owner, then reads and writes through that pair. Entries own neither pointer, so they serve
 * only while the containers live. ReadConsole picks the variant alternative from the field's type,
 * and WriteConsole relies on that choice before it touches memory.
 */
#include "debug/ConsoleVariables.h"

#include <cstdint>
#include <typeindex>

#include "engine/core/FieldTable.h"
#include "framework/config/XConfig.h"
#include "framework/config/XVarAttribute.h"

namespace Classes::Debug {

using Core::Config::XConfig;
using Core::Config::XVarAttribute;

bool ConsoleEntry::IsAction() const {
    return Field->IsAction();
}

bool ConsoleEntry::IsPlain() const {
    const std::type_index t = Field->ValueType;
    return t == typeid(bool) || t == typeid(int) || t == typeid(float) || t == typeid(std::string);
}

std::vector<ConsoleEntry> ConsoleVariables() {
    std::vector<ConsoleEntry> list;
    if (!XConfig::IsExist()) return list;
    for (const auto& container : XConfig::Instance()->RemoteVarContainers()) {
        void* owner = container.Owner();
        // A container with no live owner or no table is passed over, so the entries listed always
        // have an address to work on.
        if (!owner || !container.Fields()) continue;
        for (const auto& field : *container.Fields()) {
            if (!field->Flags.IsConsole && !field->Flags.IsConsoleAction) continue;
            const std::string full = XVarAttribute::FromFlags(field->Flags)
                                         .GetConsoleVarCategoryAndName(container.ClassName(), field->Name);
            // Only the first dot splits: "A.B.C" gives category "A" and name "B.C". Without a dot
            // the class name becomes the category.
            const auto dot = full.find('.');
            ConsoleEntry e;
            e.Category = dot == std::string::npos ? container.ClassName() : full.substr(0, dot);
            e.Name = dot == std::string::npos ? full : full.substr(dot + 1);
            e.Field = field.get();
            e.Owner = owner;
            list.push_back(std::move(e));
        }
    }
    return list;
}

std::optional<OptionValue> ReadConsole(const ConsoleEntry& e) {
    if (e.IsAction() || !e.IsPlain()) return std::nullopt;
    void* at = e.Field->Address(e.Owner);
    const std::type_index t = e.Field->ValueType;
    if (t == typeid(bool)) return *static_cast<bool*>(at);
    if (t == typeid(int)) return *static_cast<int*>(at);
    if (t == typeid(float)) return *static_cast<float*>(at);
    return *static_cast<std::string*>(at);
}

bool WriteConsole(const ConsoleEntry& e, const OptionValue& value) {
    const auto current = ReadConsole(e);
    if (!current || current->index() != value.index()) return false;
    void* at = e.Field->Address(e.Owner);
    // The cast is sound because the index check has matched the alternative held by value to the
    // field's type; an int is never converted for a float field.
    std::visit([at](const auto& v) { *static_cast<std::decay_t<decltype(v)>*>(at) = v; }, value);
    return true;
}

std::string ConsoleText(const ConsoleEntry& e) {
    if (e.IsAction()) return {};
    return e.Field->Save(e.Owner, engine::SaveContext{}).dump();
}

}  // namespace Classes::Debug
