// A UI text: DejaVu Sans Book or Bold at a size in canvas units, wrapped to its rectangle and aligned
// in it, with an optional outline.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine

// Texts align by it and layout groups place their children by it.
TIPSY_ENUM_NAMES(
    engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
    {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
    {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
    {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
    {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"});

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    std::string font = "Bold";  // "Bold" or "Book"
    float fontSize = 40;        // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineDistance = 2;  // canvas units

    Text() { raycastTarget = false; }
    static void Describe(FieldTable<Text>& t);
    void Emit(UIDrawList& list, float alpha) const override;
    // The lines the text breaks into at its rectangle's width.
    std::vector<std::string> Lines(float widthInCanvasUnits) const;
    float preferredWidth() const;
};

}  // namespace engine
