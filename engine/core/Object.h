// Base of everything that lives in a scene (game objects and components): a name and a liveness handle.
// The handle outlives the object so that references can tell, without dangling, that it is gone.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
struct ObjectHandle {
    Object* Target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object() : handle(std::make_shared<detail::ObjectHandle>(detail::ObjectHandle{this})) {}
    virtual ~Object() { handle->Target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    // Unique for the run; never reused.
    long GetInstanceID() const { return instanceId; }
    const std::shared_ptr<detail::ObjectHandle>& Handle() const { return handle; }

private:
    static long NextId();
    std::shared_ptr<detail::ObjectHandle> handle;
    long instanceId = NextId();
};

inline long Object::NextId() {
    static long next = 0;
    return ++next;
}

}  // namespace engine
