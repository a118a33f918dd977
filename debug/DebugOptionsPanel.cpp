/*
 * Draws the debug window anew each frame from two sources, the SROptions list and a fresh list of
 * console entries. Both go through the same two-column table and the same EditValue widget, which
 * works on a copy of the value; the copy is written back only when the widget reports a change. No
 * value is kept here between frames, so what is shown follows the live targets.
 */
#include "debug/DebugOptionsPanel.h"

#include <imgui.h>

#include <map>
#include <string>
#include <vector>

#include "debug/ConsoleVariables.h"
#include "debug/SROptions.h"
#include "engine/core/FieldTable.h"
#include "engine/debugui/DebugUi.h"

namespace Classes::Debug {

namespace {

const ImVec4 Muted(0.62f, 0.64f, 0.70f, 1.0f);
const ImVec4 Heading(1.0f, 0.80f, 0.35f, 1.0f);

// An editing widget for a value; true with `value` changed when the tester changed it.
bool EditValue(const char* id, OptionValue& value, const std::optional<std::pair<float, float>>& range) {
    if (auto* b = std::get_if<bool>(&value)) return ImGui::Checkbox(id, b);
    if (auto* i = std::get_if<int>(&value)) {
        // A range turns the integer field into a slider labelled in percent; its float ends are
        // cut to whole numbers.
        if (range)
            return ImGui::SliderInt(id, i, static_cast<int>(range->first), static_cast<int>(range->second),
                                    "%d %%");
        return ImGui::InputInt(id, i);
    }
    if (auto* f = std::get_if<float>(&value)) return ImGui::DragFloat(id, f, 0.01f, 0, 0, "%.3f");
    // Text values, such as an enumeration's name, are shown but cannot be edited, so this path
    // never reports a change.
    ImGui::TextUnformatted(std::get<std::string>(value).c_str());
    return false;
}

void NameColumn(const std::string& name) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name.c_str());
    ImGui::TableSetColumnIndex(1);
    // The tiny negative width stretches the next widget to the right edge of its column.
    ImGui::SetNextItemWidth(-FLT_MIN);
}

void DrawOption(const SROptions& options, const SROption& option) {
    // Each row uses the same widget labels, "Run" and "##value", so the option's name on the ID
    // stack is what tells the rows apart.
    ImGui::PushID(option.Name.c_str());
    NameColumn(option.Name);
    // The reason is fetched before any read, because Read returns nothing for an unavailable
    // option and the row would stay blank.
    const std::string why = option.Unavailable();
    if (option.Kind == OptionKind::Action) {
        ImGui::BeginDisabled(!why.empty());
        if (ImGui::Button("Run")) options.Run(option);
        ImGui::EndDisabled();
        if (!why.empty()) {
            ImGui::SameLine();
            ImGui::TextColored(Muted, "%s", why.c_str());
        }
    } else if (!why.empty()) {
        ImGui::TextColored(Muted, "%s", why.c_str());
    } else if (auto value = options.Read(option)) {
        if (option.Kind == OptionKind::Read) {
            ImGui::TextUnformatted(ToText(*value).c_str());
        } else if (EditValue("##value", *value, option.Range)) {
            options.Write(option, *value);
        }
    }
    ImGui::PopID();
}

bool BeginOptionTable(const char* id) {
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return false;
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthStretch, 0.55f);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.45f);
    return true;
}

void DrawOptions() {
    const SROptions& options = SROptions::Current();
    const auto& list = options.Options();
    // One pass handles one run of neighbouring options with the same category. The list must
    // therefore keep a category's options together, or the category would get two headers with the
    // same ID.
    for (size_t i = 0; i < list.size();) {
        const std::string& category = list[i].Category;
        size_t end = i;
        while (end < list.size() && list[end].Category == category) ++end;
        // A category whose target is missing says why once, on its header, and starts folded.
        const std::string why = list[i].Unavailable();
        // Folding the reason into the header needs the very same text from every option of the
        // run; one available option or one different reason leaves the reasons on the rows.
        bool allMissing = !why.empty();
        for (size_t k = i; k < end && allMissing; ++k) allMissing = list[k].Unavailable() == why;
        // ImGui takes the ID from the part after "###", so the header keeps its open or folded
        // state when the reason appears or goes away.
        const std::string label = allMissing ? category + "   (" + why + ")###" + category : category;
        if (ImGui::CollapsingHeader(label.c_str(), allMissing ? 0 : ImGuiTreeNodeFlags_DefaultOpen) &&
            BeginOptionTable(category.c_str())) {
            for (size_t k = i; k < end; ++k) DrawOption(options, list[k]);
            ImGui::EndTable();
        }
        i = end;
    }
}

void DrawConsoleEntry(const ConsoleEntry& e) {
    // Field and owner both enter the ID, so entries that share one of the two still get distinct
    // widgets. Two pushes need the two pops below.
    ImGui::PushID(e.Field);
    ImGui::PushID(e.Owner);
    NameColumn(e.Name);
    if (e.IsAction()) {
        if (ImGui::Button("Run")) e.Field->Invoke(e.Owner);
    } else if (auto value = ReadConsole(e)) {
        if (EditValue("##value", *value, std::nullopt)) WriteConsole(e, *value);
    } else {
        ImGui::TextColored(Muted, "%s", ConsoleText(e).c_str());
    }
    ImGui::PopID();
    ImGui::PopID();
}

void DrawConsoleVariables() {
    // This vector must outlive the drawing loop, since byCategory holds pointers to its elements.
    const std::vector<ConsoleEntry> entries = ConsoleVariables();
    ImGui::Spacing();
    ImGui::TextColored(Heading, "Console variables");
    if (entries.empty()) {
        ImGui::TextColored(Muted, "no remote configuration in this scene");
        return;
    }
    // Categories in the order they first appear.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const ConsoleEntry*>> byCategory;
    for (const auto& e : entries) {
        if (!byCategory.count(e.Category)) order.push_back(e.Category);
        byCategory[e.Category].push_back(&e);
    }
    for (const auto& category : order) {
        // The suffix keeps these headers and tables apart from those of an SROptions category with
        // the same name.
        const std::string label = category + "##console";
        // A table that did not begin must not be ended, so the loop moves on before EndTable.
        if (!ImGui::CollapsingHeader(label.c_str()) || !BeginOptionTable(label.c_str())) continue;
        for (const ConsoleEntry* e : byCategory[category]) DrawConsoleEntry(*e);
        ImGui::EndTable();
    }
}

// The comma expression drops SetPanel's result and gives the constant a value, which makes the
// call run as part of static initialization.
const bool registered = (engine::DebugUi::SetPanel(&DrawDebugOptionsPanel), true);

}  // namespace

void DrawDebugOptionsPanel() {
    const ImGuiIO& io = ImGui::GetIO();
    const float margin = 12;
    // Position and size are set once, so the tester can move or resize the window afterwards. On a
    // 1000 by 500 display it starts 976 wide and 320 high.
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 2 * margin, io.DisplaySize.y * 0.64f), ImGuiCond_Once);
    bool open = true;
    if (ImGui::Begin("Debug options", &open, ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextColored(Muted, "F1 or ` closes; changes apply at once");
        ImGui::Separator();
        DrawOptions();
        DrawConsoleVariables();
    }
    // ImGui requires End after Begin even when Begin returned false, so it stands outside the
    // condition.
    ImGui::End();
    if (!open) engine::DebugUi::SetOpen(false);
}

}  // namespace Classes::Debug
