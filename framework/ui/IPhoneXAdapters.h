// Adapters for phones with a notched screen. This platform has no notch, so IsPlayingOnIPhoneX is false and
// every adapter keeps its regular-screen state; the notched-screen fields stay so a phone build can use them.
// There is no edit mode here: ExecuteInEditMode is kept for the content files and the adapters run in play.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/flow/SingletonBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Classes::Core::IPhoneX {

class IPhoneXDetection : public SingletonBehaviour<IPhoneXDetection> {
public:
    bool IsPlayingOnIPhoneX() const { return false; }
};

class CustomCameraInitialZoomOnIPhoneX : public engine::Behaviour {
public:
    float InitialZoom = 0;  // the notched-screen zoom, not applied here
    static void Describe(engine::FieldTable<CustomCameraInitialZoomOnIPhoneX>& t);
};

class CustomCanvasScaleFactorOnIPhoneX : public engine::Behaviour {
public:
    float defaultMatch = 1;
    float CustomMatch = 0.8f;  // the notched-screen match
    engine::Canvas* Canvas() const { return canvas.get(); }
    engine::CanvasScaler* Scaler() const { return scaler.get(); }

    static void Describe(engine::FieldTable<CustomCanvasScaleFactorOnIPhoneX>& t);
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasScaler> scaler;
};

class CustomUIAnchorOnIPhoneX : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> IPhoneXAnchor;  // the notched-screen anchor, not applied here
    static void Describe(engine::FieldTable<CustomUIAnchorOnIPhoneX>& t);
};

class EnableIfOnIPhoneX : public engine::Behaviour {
public:
    engine::Ref<engine::Component> ComponentToEnable;
    bool ExecuteInEditMode = true;
    bool Enable = true;
    static void Describe(engine::FieldTable<EnableIfOnIPhoneX>& t);
    void Update() override;
};

class IPhoneXGameObjectsSwitch : public engine::Behaviour {
public:
    bool ExecuteInEditMode = false;
    engine::Ref<engine::GameObject> NotIPhoneXRoot;
    engine::Ref<engine::GameObject> IPhoneXRoot;
    static void Describe(engine::FieldTable<IPhoneXGameObjectsSwitch>& t);
    void Update() override;
};

class YOffsetOnIPhoneX : public engine::Behaviour {
public:
    float defaultY = 0;
    float Offset = 0;  // the notched-screen shift, not applied here
    engine::RectTransform* RectTransform() const { return rectTransform.get(); }

    static void Describe(engine::FieldTable<YOffsetOnIPhoneX>& t);
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace Classes::Core::IPhoneX
