// Walks every registered component class: it can be created, its field table has no duplicate names, and
// its default values survive save, load and clone through that table.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

using namespace engine;

TEST(ComponentTables, EveryRegisteredComponentRoundTripsItsDefaults) {
    auto all = ComponentRegistry::All();
    ASSERT_FALSE(all.empty());
    Scene store(Scene::Kind::PrototypeStore);
    int checked = 0;
    for (const ComponentType* type : all) {
        SCOPED_TRACE(type->FullName);
        std::set<std::string> names;
        for (auto& f : *type->Fields) {
            EXPECT_TRUE(names.insert(f->Name).second) << "duplicate field " << f->Name;
            // Templates use these keys for the component itself.
            EXPECT_NE(f->Name, "type");
            EXPECT_NE(f->Name, "enabled");
        }
        if (!type->Create || type->IsTransform) continue;

        GameObject* go = store.CreateStaged(type->Name);
        Component* c = go->AddComponent(*type);
        ASSERT_NE(c, nullptr);
        Json saved = SaveTree(go);

        std::vector<std::string> errors;
        auto reloaded = Template::FromJson(saved, type->Name + ".json", errors);
        ASSERT_TRUE(reloaded) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(SaveTree(reloaded->Root()), saved);

        GameObject* copy = store.InstantiateStaged(go);
        EXPECT_EQ(SaveTree(copy), saved);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
