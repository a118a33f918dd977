// Renderer helper of the core library. Aligning a renderer to a camera's view rectangle does nothing: the
// call is kept so content code that makes it still builds, and the renderer stays as it is.
#pragma once

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace Classes::Core::Extensions {

inline void AlignToCameraViewRect(engine::Renderer* /*renderer*/, engine::Camera* /*camera*/) {}

}  // namespace Classes::Core::Extensions
