// Shared fixture for pixel tests: one GL 3.3 window under SDL's offscreen driver for the whole suite (on the
// virtual clock, no vsync), attached to each test's fresh scene. A test reads pictures with Render().
#pragma once

#include <cstdlib>

#include "engine/app/WindowedDriver.h"
#include "engine/render/Screenshot.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class OffscreenWindowTest : public SceneTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowedOptions o;
        o.VirtualClock = true;
        o.Window.Vsync = false;
        driver = new engine::WindowedDriver(o);
        if (!driver->Open()) {
            delete driver;
            driver = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete driver;
        driver = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(driver) << "no GL 3.3 window under SDL's offscreen driver";
        driver->Attach(scene);
    }
    // The picture after one more frame.
    static engine::Screenshot Render() {
        engine::Screenshot s;
        driver->Frame(&s);
        return s;
    }

    static inline engine::WindowedDriver* driver = nullptr;
};

}  // namespace tipsy::test
