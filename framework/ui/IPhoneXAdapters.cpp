/*
 * Switches canvas scaling, component and object activity and vertical offsets between regular and
 * notched-screen states. Each Update works out the wanted state from OnIPhoneX() and applies it.
 * The canvas and offset adapters look up their components in Awake, and their Update does nothing
 * while those are absent. The camera zoom and anchor adapters only expose their fields through
 * Describe.
 */
#include "framework/ui/IPhoneXAdapters.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Classes::Core::IPhoneX {

namespace {
bool OnIPhoneX() {
    return IPhoneXDetection::Instance()->IsPlayingOnIPhoneX();
}
}  // namespace

void CustomCameraInitialZoomOnIPhoneX::Describe(engine::FieldTable<CustomCameraInitialZoomOnIPhoneX>& t) {
    t.Field("InitialZoom", &CustomCameraInitialZoomOnIPhoneX::InitialZoom);
}

void CustomCanvasScaleFactorOnIPhoneX::Describe(engine::FieldTable<CustomCanvasScaleFactorOnIPhoneX>& t) {
    t.Field("CustomMatch", &CustomCanvasScaleFactorOnIPhoneX::CustomMatch);
}

void CustomCanvasScaleFactorOnIPhoneX::Awake() {
    canvas = gameObject()->GetComponent<engine::Canvas>();
    scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    // Assigned here and left out of Describe, so content supplies only CustomMatch.
    defaultMatch = 1;  // scale by the screen's height
}

void CustomCanvasScaleFactorOnIPhoneX::Update() {
    if (!canvas || !scaler) return;
    scaler->matchWidthOrHeight = OnIPhoneX() ? CustomMatch : defaultMatch;
}

void CustomUIAnchorOnIPhoneX::Describe(engine::FieldTable<CustomUIAnchorOnIPhoneX>& t) {
    t.Field("IPhoneXAnchor", &CustomUIAnchorOnIPhoneX::IPhoneXAnchor);
}

void EnableIfOnIPhoneX::Describe(engine::FieldTable<EnableIfOnIPhoneX>& t) {
    t.Field("ComponentToEnable", &EnableIfOnIPhoneX::ComponentToEnable);
    t.Field("ExecuteInEditMode", &EnableIfOnIPhoneX::ExecuteInEditMode);
    t.Field("Enable", &EnableIfOnIPhoneX::Enable);
}

void EnableIfOnIPhoneX::Update() {
    // Only a Behaviour can be enabled or disabled here; an unset reference or another kind of
    // component casts to null and is left alone.
    auto* behaviour = dynamic_cast<engine::Behaviour*>(ComponentToEnable.get());
    if (!behaviour) return;
    // Off the notched screen the setting is inverted: with Enable true the component is turned
    // off, with Enable false it is turned on.
    bool wanted = OnIPhoneX() ? Enable : !Enable;
    if (behaviour->enabled() != wanted) behaviour->setEnabled(wanted);
}

void IPhoneXGameObjectsSwitch::Describe(engine::FieldTable<IPhoneXGameObjectsSwitch>& t) {
    t.Field("ExecuteInEditMode", &IPhoneXGameObjectsSwitch::ExecuteInEditMode);
    t.Field("NotIPhoneXRoot", &IPhoneXGameObjectsSwitch::NotIPhoneXRoot);
    t.Field("IPhoneXRoot", &IPhoneXGameObjectsSwitch::IPhoneXRoot);
}

void IPhoneXGameObjectsSwitch::Update() {
    bool notched = OnIPhoneX();
    // Equal means wrong for this root, whose active state must be the opposite of notched;
    // SetActive is called only on a change.
    if (NotIPhoneXRoot && NotIPhoneXRoot->activeSelf() == notched) NotIPhoneXRoot->SetActive(!notched);
    if (IPhoneXRoot && IPhoneXRoot->activeSelf() != notched) IPhoneXRoot->SetActive(notched);
}

void YOffsetOnIPhoneX::Describe(engine::FieldTable<YOffsetOnIPhoneX>& t) {
    t.Field("Offset", &YOffsetOnIPhoneX::Offset);
}

void YOffsetOnIPhoneX::Awake() {
    rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    // The y held at this moment becomes the regular position that Offset is added to.
    if (rectTransform) defaultY = rectTransform->anchoredPosition().y;
}

void YOffsetOnIPhoneX::Update() {
    if (!rectTransform) return;
    engine::Vector2 p = rectTransform->anchoredPosition();
    float y = OnIPhoneX() ? defaultY + Offset : defaultY;
    // Only y is driven; x keeps its current value. A y set elsewhere after Awake is put back on
    // the next Update.
    if (p.y != y) rectTransform->setAnchoredPosition(engine::Vector2(p.x, y));
}

}  // namespace Classes::Core::IPhoneX

TIPSY_COMPONENT(Classes::Core::IPhoneX::IPhoneXDetection);
TIPSY_COMPONENT(Classes::Core::IPhoneX::CustomCameraInitialZoomOnIPhoneX);
TIPSY_COMPONENT(Classes::Core::IPhoneX::CustomCanvasScaleFactorOnIPhoneX);
TIPSY_COMPONENT(Classes::Core::IPhoneX::CustomUIAnchorOnIPhoneX);
TIPSY_COMPONENT(Classes::Core::IPhoneX::EnableIfOnIPhoneX);
TIPSY_COMPONENT(Classes::Core::IPhoneX::IPhoneXGameObjectsSwitch);
TIPSY_COMPONENT(Classes::Core::IPhoneX::YOffsetOnIPhoneX);
