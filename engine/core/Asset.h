// Assets loaded from the content folder by a path relative to it ("chunks/corner-left.json"), cached per
// type and path. Each asset type registers its loader; field tables reference assets with AssetRef<T>.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FieldTable.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string Path;  // relative to the content folder
};

template <class T>
struct AssetRef {
    std::shared_ptr<T> Target;
    std::string Path;

    T* get() const { return Target.get(); }
    T* operator->() const { return Target.get(); }
    explicit operator bool() const { return static_cast<bool>(Target); }
    bool operator==(const AssetRef& o) const { return Target == o.Target; }
};

class AssetDatabase {
public:
    using Errors = std::vector<std::string>;
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, Errors& errors)>;

    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    // The file behind a content path.
    static std::filesystem::path Resolve(const std::string& path);

    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        Loaders()[typeid(T)] = [loader](const std::string& p, Errors& e) -> std::shared_ptr<Asset> {
            return loader(p, e);
        };
    }

    // The cached asset, loading it on first use. Errors go to `errors` (or to the log when null) and give
    // null. A file that did not load is remembered and not read again: a later request gives null at once,
    // with one short line in `errors` (nothing in the log), so a broken file shared by many others is
    // reported once, where it was first read.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, Errors* errors = nullptr) {
        return std::static_pointer_cast<T>(LoadUntyped(typeid(T), path, errors));
    }
    // For a field whose owner can do without the asset: a file that does not load gives null without
    // failing the owner's file. Its errors are logged at the first reference only, behind that reference's
    // place ("owner.json: /json/path: in \"asset.json\": ..."); later references add nothing.
    template <class T>
    static std::shared_ptr<T> LoadOptional(const std::string& path, const LoadContext& ctx) {
        return std::static_pointer_cast<T>(LoadOptionalUntyped(typeid(T), path, ctx));
    }
    // Whether the file was read and did not load (since the last Clear or content root).
    template <class T>
    static bool Failed(const std::string& path) {
        return FailedUntyped(typeid(T), path);
    }
    // Drops the cache and the remembered failures (tests, and reloading content).
    static void Clear();

private:
    using AnyLoader = std::function<std::shared_ptr<Asset>(const std::string&, Errors&)>;
    static std::map<std::type_index, AnyLoader>& Loaders();
    static std::shared_ptr<Asset> LoadUntyped(std::type_index type, const std::string& path, Errors* errors);
    static std::shared_ptr<Asset> LoadOptionalUntyped(std::type_index type, const std::string& path,
                                                      const LoadContext& ctx);
    static bool FailedUntyped(std::type_index type, const std::string& path);
};

// An asset reference whose owner can do without the asset: when its file does not load, the field stays
// empty with its Path kept, the owner's file still loads, and the owner decides what to leave out.
template <class T>
struct OptionalAssetRef : AssetRef<T> {};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return "a content path or null"; }
    static Json Save(const AssetRef<T>& r, const SaveContext&) { return r.Path.empty() ? Json(nullptr) : Json(r.Path); }
    static void Load(AssetRef<T>& r, const Json& j, LoadContext& ctx) {
        r = {};
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.Expected(TypeName(), j);
        AssetDatabase::Errors errors;
        r.Path = j.get<std::string>();
        r.Target = AssetDatabase::Load<T>(r.Path, &errors);
        for (auto& e : errors) ctx.Error("in \"" + r.Path + "\": " + e);
        if (!r.Target && errors.empty()) ctx.Error("cannot load \"" + r.Path + "\"");
    }
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<OptionalAssetRef<T>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return FieldCodec<AssetRef<T>>::TypeName(); }
    static Json Save(const OptionalAssetRef<T>& r, const SaveContext& ctx) {
        return FieldCodec<AssetRef<T>>::Save(r, ctx);
    }
    static void Load(OptionalAssetRef<T>& r, const Json& j, LoadContext& ctx) {
        r = {};
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.Expected(TypeName(), j);
        r.Path = j.get<std::string>();
        r.Target = AssetDatabase::LoadOptional<T>(r.Path, ctx);
    }
    static void Copy(const OptionalAssetRef<T>& s, OptionalAssetRef<T>& d, CloneContext&) { d = s; }
};

}  // namespace engine
