#include "engine/core/Application.h"

namespace engine {
namespace {

int& TargetFrameRate() {
    static int value = -1;
    return value;
}

}  // namespace

int Application::targetFrameRate() {
    return TargetFrameRate();
}

void Application::setTargetFrameRate(int framesPerSecond) {
    TargetFrameRate() = framesPerSecond;
}

}  // namespace engine
