/*
 * Loads assets through per-type loaders and shares one instance per type and path. A request is
 * answered from the cache, then from the remembered failures, and only then by a loader, whose
 * outcome is recorded in one of those two. The tables are static and have no locking, and a loader
 * may call back in for the assets it references.
 */
#include "engine/core/Asset.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Database {
    std::filesystem::path root = "content";
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    std::set<std::pair<std::type_index, std::string>> loading;
    std::set<std::pair<std::type_index, std::string>> failed;
};

Database& D() {
    static Database d;
    return d;
}

}  // namespace

void AssetDatabase::SetContentRoot(std::filesystem::path root) {
    D().root = std::move(root);
    Clear();
}

const std::filesystem::path& AssetDatabase::ContentRoot() { return D().root; }

std::filesystem::path AssetDatabase::Resolve(const std::string& path) { return D().root / path; }

std::map<std::type_index, AssetDatabase::AnyLoader>& AssetDatabase::Loaders() {
    static std::map<std::type_index, AnyLoader> loaders;
    return loaders;
}

// Assets already handed out live on through their shared pointers, and registered loaders stay.
void AssetDatabase::Clear() {
    D().cache.clear();
    D().failed.clear();
}

bool AssetDatabase::FailedUntyped(std::type_index type, const std::string& path) {
    return D().failed.count({type, path}) > 0;
}

std::shared_ptr<Asset> AssetDatabase::LoadUntyped(std::type_index type, const std::string& path, Errors* errors) {
    Errors local;
    Errors& out = errors ? *errors : local;
    auto key = std::make_pair(type, path);
    if (auto it = D().cache.find(key); it != D().cache.end()) return it->second;
    if (D().failed.count(key)) {
        if (errors) errors->push_back(path + ": did not load (reported where it was first read)");
        return nullptr;
    }
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        // Not recorded as a failure, so the same path can load once a loader is registered.
        out.push_back(path + ": no loader for this kind of asset");
    } else if (D().loading.count(key)) {
        out.push_back(path + ": refers to itself (directly or through other files)");
    } else {
        D().loading.insert(key);
        std::shared_ptr<Asset> asset = loader->second(path, out);
        D().loading.erase(key);
        if (asset) {
            asset->Path = path;
            // Stored only after the loader returns, so a half-built asset is never handed out from
            // the cache.
            D().cache[key] = asset;
            return asset;
        }
        D().failed.insert(key);
    }
    if (!errors)
        for (auto& e : local) Log::Error(e);
    return nullptr;
}

std::shared_ptr<Asset> AssetDatabase::LoadOptionalUntyped(std::type_index type, const std::string& path,
                                                          const LoadContext& ctx) {
    // Checked first because LoadUntyped would add its "did not load" line, which would then be
    // logged for every later reference.
    if (FailedUntyped(type, path)) return nullptr;
    Errors errors;
    std::shared_ptr<Asset> asset = LoadUntyped(type, path, &errors);
    if (asset) return asset;
    const std::string where = ctx.File() + ": " + ctx.Path() + ": in \"" + path + "\": ";
    for (auto& e : errors) Log::Error(where + e);
    if (errors.empty()) Log::Error(where + "cannot load");
    return nullptr;
}

}  // namespace engine
