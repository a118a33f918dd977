// The sandbox's canvas logic: a bar that fills with the distance the walker has covered, and a button
// that plays a click.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;
class Button;
class Image;
class Text;

class SandboxHud : public Behaviour {
public:
    Ref<Transform> Walker;
    Ref<Image> DistanceBar;      // a filled image
    Ref<Text> DistanceLabel;
    float FullDistance = 30;     // world units for a full bar
    Ref<Button> ClickButton;
    Ref<AudioSource> ClickSound;

    static void Describe(FieldTable<SandboxHud>& t);
    void Start() override;
    void Update() override;
    float Walked() const { return walked; }
    int Clicks() const { return clicks; }

private:
    Vector3 last;
    float walked = 0;
    int clicks = 0;
};

}  // namespace engine
