#include "engine/core/Screen.h"

namespace engine {

namespace {
// Portrait 540x960 until a driver says otherwise, so code that frames the view works in tests too.
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

float Screen::ReferenceScale() {
    float sx = screenWidth / 1080.0f, sy = screenHeight / 1920.0f;
    return sx < sy ? sx : sy;
}

void Screen::SetSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

}  // namespace engine
