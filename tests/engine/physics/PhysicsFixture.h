// Physics tests: a live scene on the virtual clock stepped one fixed step (0.02 s) per frame, builders for
// floors, boxes, spheres and capsules, and a component that records the contacts its object hears. Physics
// settings and layer names are reset around each test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

// Writes "Enter:<other>", "Exit:<other>" and "Collision:<other>" lines, with the recorder's tag in front.
class ContactRecorder : public engine::Behaviour {
public:
    std::string Tag;
    std::vector<std::string>* Lines = nullptr;
    std::vector<engine::Collision> Collisions;

    void OnTriggerEnter(engine::Collider* other) override { Add("Enter:" + other->gameObject()->name()); }
    void OnTriggerExit(engine::Collider* other) override { Add("Exit:" + other->gameObject()->name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Collisions.push_back(c);
        Add("Collision:" + c.GameObject->name());
    }

private:
    void Add(const std::string& line) {
        if (Lines) Lines->push_back(Tag.empty() ? line : Tag + "." + line);
    }
};

class PhysicsTest : public SceneTest {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() { engine::Physics::ResetSettings(); }
    ~PhysicsTest() override {
        scene.Clear();
        engine::Physics::ResetSettings();
    }

    // Whole fixed steps: one per frame.
    void Steps(int count) { Step(count, kStep); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    engine::GameObject* Object(const std::string& name, engine::Vector3 position,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* go = scene.CreateGameObject(name, parent);
        go->transform()->setPosition(position);
        return go;
    }

    // A static box whose top face is at y = top.
    engine::BoxCollider* Floor(const std::string& name = "Floor", float top = 0,
                               engine::Vector3 size = {20, 1, 20}) {
        engine::GameObject* go = Object(name, {0, top - size.y / 2, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        return box;
    }

    engine::Rigidbody* Body(engine::GameObject* go, float mass = 1, bool kinematic = false) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->setMass(mass);
        rb->setIsKinematic(kinematic);
        return rb;
    }

    engine::Rigidbody* BoxBody(const std::string& name, engine::Vector3 position,
                               engine::Vector3 size = {1, 1, 1}, float mass = 1, bool kinematic = false) {
        engine::GameObject* go = Object(name, position);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return Body(go, mass, kinematic);
    }

    engine::Rigidbody* SphereBody(const std::string& name, engine::Vector3 position, float radius = 0.5f,
                                  float mass = 1, bool kinematic = false) {
        engine::GameObject* go = Object(name, position);
        go->AddComponent<engine::SphereCollider>()->setRadius(radius);
        return Body(go, mass, kinematic);
    }

    ContactRecorder* Record(engine::GameObject* go, std::string tag = "") {
        auto* r = go->AddComponent<ContactRecorder>();
        r->Tag = std::move(tag);
        r->Lines = &contacts;
        return r;
    }

    std::shared_ptr<engine::PhysicsWorld> World() { return engine::PhysicsWorld::Find(scene); }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(contacts.begin(), contacts.end(), line));
    }

    std::vector<std::string> contacts;
};

}  // namespace tipsy::test
