// What loading and cloning carry along: the place being read (file and JSON path) with the errors found
// there, references still to resolve, and the map from original objects to their clones.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Object;
class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file(std::move(file)) {}

    const std::string& File() const { return file; }
    // The JSON pointer of the value being read, such as /children/2/components/0/Side.
    std::string Path() const;
    void Push(const std::string& key);
    void Push(size_t index) { Push(std::to_string(index)); }
    void Pop() { path.pop_back(); }

    // Records "file: /path: message".
    void Error(const std::string& message);
    // "expected <what>, got <the value>"
    void Expected(const std::string& what, const Json& got);
    bool HasErrors() const { return !errors.empty(); }
    const std::vector<std::string>& Errors() const { return errors; }

    // References inside a template are resolved once the whole tree exists.
    using Resolver = std::function<void(LoadContext&)>;
    void ResolveLater(Resolver r);
    void ResolveAll();

    // The root that paths in references start from, and the lookup used for them.
    // A scene file has several roots; then a path starts with the name of one of them.
    GameObject* Root = nullptr;
    std::vector<GameObject*> Roots;
    GameObject* FindByPath(const std::string& path) const;

private:
    std::string file;
    std::vector<std::string> path;
    std::vector<std::string> errors;
    struct Pending {
        std::vector<std::string> path;
        Resolver resolve;
    };
    std::vector<Pending> pending;
};

// Scoped push of one JSON path step.
class PathScope {
public:
    template <class K>
    PathScope(LoadContext& c, const K& key) : ctx(c) {
        ctx.Push(key);
    }
    ~PathScope() { ctx.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx;
};

class CloneContext {
public:
    // Where a reference to `original` points in the copy: its clone when it was cloned, else itself.
    Object* Remap(Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    void Add(const Object* original, Object* clone) { map[original] = clone; }

private:
    std::unordered_map<const Object*, Object*> map;
};

}  // namespace engine
