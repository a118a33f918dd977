// The backend of headless runs: no window, no GL. It hands out pictures of the right size without pixels,
// so image effects still run their per-frame logic, and it draws nothing.
#pragma once

#include <deque>

#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend final : public RenderBackend {
public:
    NullBackend();
    bool IsNull() const override { return true; }
    void BeginFrame(int width, int height) override;
    RenderTexture& ScreenTarget() override { return screen; }
    RenderTexture& GetTemporary(int width, int height) override;
    void ReleaseTemporary(RenderTexture& texture) override;
    void DrawScene(const SceneFrame&, RenderTexture&) override {}
    void Blit(const RenderTexture&, RenderTexture&, const Material*) override { ++stat.DrawCalls; }
    void DrawOverlay(const OverlayBatch&, RenderTexture&) override {}
    void EndFrame() override {}
    bool ReadScreen(Screenshot&) override { return false; }
    const FrameStats& stats() const override { return stat; }

private:
    RenderTexture screen;
    std::deque<RenderTexture> temporaries;
    FrameStats stat;
};

}  // namespace engine
