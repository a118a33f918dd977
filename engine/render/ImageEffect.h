// Base of full-screen effects: a behaviour on a camera's object that receives the camera's picture every
// rendered frame and writes the next picture, usually by Graphics::Blit through its material. Effects on
// one camera run in the order of their components; disabled ones, and those that would not change the
// picture this frame, are skipped.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Graphics.h"

namespace engine {

struct ColorGrade;

class ImageEffect : public Behaviour {
public:
    // Called once per rendered frame (headless runs too, with pictures that hold no pixels). Must write
    // destination; the default copies source unchanged.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
    // False when this frame's pass would leave the picture exactly as it is (a filter at zero strength, a
    // wipe standing open); the renderer then leaves the effect out and saves a full-screen pass.
    virtual bool ChangesPicture() const { return true; }
    // Adds this frame's change to a colour grade drawn in one pass with its neighbours, when the effect only
    // maps each pixel's colour and fits after what the grade holds; false leaves it a pass of its own.
    virtual bool JoinColorGrade(ColorGrade& /*grade*/) const { return false; }
    // Draws like OnRenderImage with the colour grade of the effects after it mapping its result, in the
    // same pass, when the effect can; false, having drawn nothing, leaves the grade a pass of its own.
    virtual bool OnRenderImageThenGrade(RenderTexture& /*source*/, RenderTexture& /*destination*/,
                                        const ColorGrade& /*grade*/) {
        return false;
    }

    // The enabled effects on an object, in component order.
    static std::vector<ImageEffect*> EnabledOn(const GameObject* object);
};

}  // namespace engine
