// Runs a scene without a window or GPU: the null renderer, the virtual clock advanced by a fixed frame
// time, as fast as the CPU allows or paced to real time. Never touches SDL, so it runs anywhere (tests,
// bots, benchmarks, servers without a display).
#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

struct HeadlessOptions {
    int Frames = 600;                // frames Run() steps; negative runs until Application::Quit()
    float FrameTime = 1.0f / 60.0f;  // virtual seconds per frame
    bool Paced = false;              // wait so frames follow real time
    bool ResetClock = true;          // start the virtual clock from zero
};

class HeadlessDriver {
public:
    explicit HeadlessDriver(HeadlessOptions options = {});
    ~HeadlessDriver();

    // Renders (with the null backend) this scene from now on.
    void Attach(Scene& scene);
    // One frame: input, fixed steps, Update, LateUpdate, rendering, end of frame.
    void Frame();
    // Frames until the count or Application::Quit(); returns the frames run.
    int Run(Scene& scene);
    NullBackend& backend() { return nullBackend; }

private:
    HeadlessOptions options;
    NullBackend nullBackend;
    Scene* scene = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace engine
