#include "framework/utils/TextureRepeater.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/MaterialJson.h"

namespace Classes::Core::Utils {
namespace {

constexpr const char* kMainTextureST = "_MainTex_ST";

// Into [0, length): a value a hair below a multiple of the length rounds up to the length itself in float,
// and that end belongs to the start of the next lap.
float Wrap(float value, float length) {
    const float wrapped = engine::Mathf::Repeat(value, length);
    return wrapped < length ? wrapped : 0.0f;
}

}  // namespace

void TextureRepeater::Update() {
    if (!TargetMaterial) {
        // Once per component: a missing material is a content error, not something to repeat every frame.
        if (!reportedMissingMaterial) {
            engine::Log::Error("TextureRepeater on \"" + gameObject()->name() +
                               "\": TargetMaterial is not set");
            reportedMissingMaterial = true;
        }
        return;
    }
    const float time = engine::Time::time();
    // Only the offset moves; a tiling the material already has is kept (a material without one tiles once).
    engine::Vector4 placement = TargetMaterial->HasProperty(kMainTextureST)
                                    ? TargetMaterial->GetVector(kMainTextureST)
                                    : engine::Vector4(1, 1, 0, 0);
    placement.z = Wrap(time * RepeatSpeed.x, OffsetWrap);
    placement.w = Wrap(time * RepeatSpeed.y, OffsetWrap);
    TargetMaterial->SetVector(kMainTextureST, placement);
}

void TextureRepeater::Describe(engine::FieldTable<TextureRepeater>& t) {
    t.Field("TargetMaterial", &TextureRepeater::TargetMaterial);
    t.Field("RepeatSpeed", &TextureRepeater::RepeatSpeed);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::TextureRepeater);
