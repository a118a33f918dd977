#include "engine/core/Asset.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Database {
    std::filesystem::path root = "content";
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    std::set<std::pair<std::type_index, std::string>> loading;
};

Database& D() {
    static Database d;
    return d;
}

}  // namespace

void AssetDatabase::SetContentRoot(std::filesystem::path root) {
    D().root = std::move(root);
    D().cache.clear();
}

const std::filesystem::path& AssetDatabase::ContentRoot() { return D().root; }

std::filesystem::path AssetDatabase::Resolve(const std::string& path) { return D().root / path; }

std::map<std::type_index, AssetDatabase::AnyLoader>& AssetDatabase::Loaders() {
    static std::map<std::type_index, AnyLoader> loaders;
    return loaders;
}

void AssetDatabase::Clear() { D().cache.clear(); }

std::shared_ptr<Asset> AssetDatabase::LoadUntyped(std::type_index type, const std::string& path, Errors* errors) {
    Errors local;
    Errors& out = errors ? *errors : local;
    auto key = std::make_pair(type, path);
    if (auto it = D().cache.find(key); it != D().cache.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        out.push_back(path + ": no loader for this kind of asset");
    } else if (D().loading.count(key)) {
        out.push_back(path + ": refers to itself (directly or through other files)");
    } else {
        D().loading.insert(key);
        std::shared_ptr<Asset> asset = loader->second(path, out);
        D().loading.erase(key);
        if (asset) {
            asset->Path = path;
            D().cache[key] = asset;
            return asset;
        }
    }
    if (!errors)
        for (auto& e : local) Log::Error(e);
    return nullptr;
}

}  // namespace engine
