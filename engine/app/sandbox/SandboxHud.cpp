/*
 * Adds up the walker's movement frame by frame and shows it as a bar and a label, while a listener
 * added in Start counts button clicks.
 */
#include "engine/app/sandbox/SandboxHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

TIPSY_COMPONENT(engine::SandboxHud);

void SandboxHud::Describe(FieldTable<SandboxHud>& t) {
    t.Field("Walker", &SandboxHud::Walker);
    t.Field("DistanceBar", &SandboxHud::DistanceBar);
    t.Field("DistanceLabel", &SandboxHud::DistanceLabel);
    t.Field("FullDistance", &SandboxHud::FullDistance);
    t.Field("ClickButton", &SandboxHud::ClickButton);
    t.Field("ClickSound", &SandboxHud::ClickSound);
}

void SandboxHud::Start() {
    // Keeps the walker's starting position from being counted as distance in the first Update.
    if (Walker) last = Walker->position();
    if (ClickButton) {
        ClickButton->AddListener([this] {
            ++clicks;
            if (ClickSound) ClickSound->Play();
        });
    }
}

void SandboxHud::Update() {
    if (!Walker) return;
    Vector3 now = Walker->position();
    Vector3 step = now - last;
    // Height is ignored, so a step of (3, 5, 4) adds 5.
    walked += std::sqrt(step.x * step.x + step.z * step.z);
    last = now;
    // The 0.01 floor avoids dividing by a zero FullDistance. With 30, a walk of 15 fills half, and
    // beyond 30 the bar stays full.
    if (DistanceBar) DistanceBar->fillAmount = std::clamp(walked / std::max(0.01f, FullDistance), 0.0f, 1.0f);
    if (DistanceLabel) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f m", walked);
        DistanceLabel->text = buf;
    }
}

}  // namespace engine
