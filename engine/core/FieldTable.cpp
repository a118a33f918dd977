#include "engine/core/FieldTable.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

template <class J>
std::string DescribeAny(const J& value) {
    if (value.is_null()) return "null";
    std::string s = value.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    const char* kind = value.is_string()           ? "string "
                       : value.is_boolean()        ? ""
                       : value.is_number_integer() ? ""
                       : value.is_number()         ? ""
                       : value.is_array()          ? "list "
                       : value.is_object()         ? "object "
                                                   : "";
    return std::string(kind) + s;
}

}  // namespace

std::string DescribeJson(const Json& value) {
    return DescribeAny(value);
}
std::string DescribeJson(const SortedJson& value) {
    return DescribeAny(value);
}

const FieldAccessor* FindField(const FieldList& fields, std::string_view name) {
    for (auto& f : fields)
        if (f->Name == name) return f.get();
    return nullptr;
}

void LoadFields(const FieldList& fields, void* owner, const Json& object, LoadContext& ctx,
                const char* className, std::initializer_list<const char*> skip) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        PathScope p(ctx, key);
        const FieldAccessor* f = FindField(fields, key);
        if (!f || f->IsAction()) {
            std::string known;
            for (auto& k : fields)
                if (!k->IsAction()) known += (known.empty() ? "" : ", ") + k->Name;
            ctx.Error(std::string("unknown field of ") + className +
                      "; expected one of: " + (known.empty() ? "(no fields)" : known));
            continue;
        }
        f->Load(owner, it.value(), ctx);
    }
}

Json SaveFields(const FieldList& fields, const void* owner, const SaveContext& ctx) {
    Json out = Json::object();
    for (auto& f : fields)
        if (!f->IsAction()) out[f->Name] = f->Save(owner, ctx);
    return out;
}

void CopyFields(const FieldList& fields, const void* source, void* target, CloneContext& ctx) {
    for (auto& f : fields) f->Copy(source, target, ctx);
}

// ---- LoadContext ----

std::string LoadContext::Path() const {
    std::string out;
    for (auto& p : path) out += "/" + p;
    return out.empty() ? "/" : out;
}

void LoadContext::Push(const std::string& key) {
    path.push_back(key);
}

void LoadContext::Error(const std::string& message) {
    errors.push_back(file + ": " + Path() + ": " + message);
}

void LoadContext::Expected(const std::string& what, const Json& got) {
    Error("expected " + what + ", got " + DescribeJson(got));
}

void LoadContext::ResolveLater(Resolver r) {
    pending.push_back({path, std::move(r)});
}

void LoadContext::ResolveAll() {
    auto saved = path;
    auto due = std::move(pending);
    pending.clear();
    for (auto& p : due) {
        path = p.path;
        p.resolve(*this);
    }
    path = saved;
}

GameObject* LoadContext::FindByPath(const std::string& p) const {
    if (!Roots.empty()) {
        auto slash = p.find('/');
        std::string first = p.substr(0, slash);
        for (GameObject* r : Roots) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            Transform* t = r->transform()->Find(p.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    }
    if (!Root) return nullptr;
    if (p.empty() || p == ".") return Root;
    Transform* t = Root->transform()->Find(p);
    return t ? t->gameObject() : nullptr;
}

}  // namespace engine
