// The screens gallery for designers and pictures: stands in for the game controller and shows every screen
// in turn with sample values. The arrow keys step through the pages; a held key steps again every half
// second.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace Classes::Impl::Levels {
class Level;
}

namespace Classes::UI {

class UIController;
class UILoading;
class UISettingsPanel;

class UIGallery : public engine::Behaviour {
public:
    enum Page { Loading, MainMenu, GameplayX, GameplayCheckboxes, Failed, Completed, Customization, PageCount };

    engine::Ref<UIController> Controller;
    engine::Ref<UILoading> LoadingScreen;
    engine::Ref<UISettingsPanel> Settings;
    engine::Ref<engine::Text> Caption;  // names the page
    // The dressing page frames the character above the rows; every other page keeps the camera's own place.
    engine::Ref<engine::Transform> Camera;
    engine::Vector3 DressingCameraPosition;
    engine::Vector3 DressingCameraAngles;  // degrees
    int StartPage = 0;
    float RepeatTime = 0.5f;  // seconds between steps while an arrow key is held

    static void Describe(engine::FieldTable<UIGallery>& t);
    void Awake() override;
    void Update() override;

    int CurrentPage() const { return page; }
    void ShowPage(int index);
    static const char* PageName(int index);

private:
    void HideAll();
    void FillHost();
    void FeedSamples();
    int StepFromKeys();

    void PlaceCamera();

    engine::Ref<Impl::Levels::Level> level;
    engine::Vector3 cameraPosition;
    engine::Vector3 cameraAngles;
    int page = -1;
    float heldFor = 0;
};

}  // namespace Classes::UI
