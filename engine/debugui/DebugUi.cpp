/*
 * Keeps one panel function and an open flag, and runs Dear ImGui around them. The panel has to be
 * set before Attach, which otherwise creates nothing; after that, events go through HandleEvent,
 * UpdateToggle flips the flag and Draw runs the panel while it is open. The shared State is
 * reached through state(), and its attached flag tells whether an ImGui context exists to be used.
 */
#include "engine/debugui/DebugUi.h"

#include <epoxy/gl.h>
// epoxy first: SDL must not bring its own GL declarations.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

struct State {
    DebugUi::Panel panel;
    bool open = false;
    bool attached = false;
    int touches = 0;  // fingers held at the last UpdateToggle
};

State& state() {
    static State s;
    return s;
}

constexpr const char* PanelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Needs a current ImGui context, so Attach calls it after CreateContext.
void StyleForTesters() {
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.GrabRounding = 4;
    style.WindowPadding = ImVec2(10, 10);
    style.FramePadding = ImVec2(6, 4);
    style.ItemSpacing = ImVec2(8, 5);
    style.Colors[ImGuiCol_WindowBg].w = 0.92f;
}

}  // namespace

void DebugUi::SetPanel(Panel panel) {
    state().panel = std::move(panel);
}
bool DebugUi::HasPanel() {
    return static_cast<bool>(state().panel);
}
bool DebugUi::IsOpen() {
    return state().open;
}
void DebugUi::SetOpen(bool open) {
    // Without a panel a request to open is ignored, while closing always works.
    state().open = open && HasPanel();
}

bool DebugUi::UpdateToggle() {
    State& s = state();
    const int touches = Input::touchCount();
    // Compares with the previous call, so holding three fingers toggles once, and lifting a fourth
    // finger (4 to 3) does not toggle.
    const bool threeFingers = touches == 3 && s.touches < 3;
    // Stored before the early return, so the count stays current even while there is no panel.
    s.touches = touches;
    // Key presses last until Input::BeginFrame clears them, so this must run after the frame's
    // events and before the next BeginFrame.
    const bool key = Input::GetKeyDown(KeyCode::F1) || Input::GetKeyDown(KeyCode::BackQuote);
    if (!HasPanel() || !(key || threeFingers)) return false;
    SetOpen(!IsOpen());
    return true;
}

bool DebugUi::Attach(SDL_Window* window) {
    State& s = state();
    // A repeated call returns true without making a second context; with no panel and nothing
    // attached it returns false, and logs nothing.
    if (!s.panel || s.attached) return s.attached;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    StyleForTesters();
    if (std::filesystem::exists(PanelFont))
        io.Fonts->AddFontFromFileTTF(PanelFont, 15.0f);
    else
        Log::Warning(std::string("DebugUi: no ") + PanelFont + ", the panel uses ImGui's own font");
    if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330")) {
        Log::Error("DebugUi: Dear ImGui could not start on this window; the debug panel is off");
        ImGui::DestroyContext();
        return false;
    }
    s.attached = true;
    return true;
}

void DebugUi::Detach() {
    State& s = state();
    if (!s.attached) return;
    // The backends go first because their shutdown still uses the context. The open flag is kept,
    // so a later Attach shows the panel again if it was open.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    s.attached = false;
}

bool DebugUi::HandleEvent(const SDL_Event& event) {
    State& s = state();
    if (!s.attached) return false;
    // ImGui gets events even while the panel is closed, so its view of the mouse and keys does not
    // go stale.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!s.open) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The keys that close the panel always reach the input.
            if (event.key.keysym.scancode == SDL_SCANCODE_F1 ||
                event.key.keysym.scancode == SDL_SCANCODE_GRAVE)
                return false;
            return io.WantCaptureKeyboard;
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugUi::Draw() {
    State& s = state();
    if (!s.attached || !s.open || !s.panel) return;
    // The backends pass on display size and input before ImGui::NewFrame reads them, and the panel
    // may create windows only between NewFrame and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.panel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
