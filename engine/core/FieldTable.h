// Field tables: each component or record class lists its public fields once, in its Describe function.
// Template loading, saving, cloning, remote tuning and the debug panel all walk these tables.
//
//   void Chunk::Describe(FieldTable<Chunk>& t) {
//       t.Field("YMotionDistance", &Chunk::YMotionDistance);           // world units
//       t.Field("ControlSmoothTime", &Chunk::Smooth).Remote("p_smooth").Console();
//   }
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/FieldContext.h"
#include "engine/core/Json.h"

namespace engine {

class Component;
class GameObject;

enum class FieldKind {
    Bool,
    Int,
    Long,
    Float,
    Double,
    String,
    Enum,
    Vector,
    Color,
    Curve,
    Reference,
    Asset,
    Record,
    List,
    Other
};

struct FieldFlags {
    bool IsRemote = false;
    std::string RemoteKey;  // empty: derived from the owner and field names
    int Provider = 0;       // which remote provider serves the key; the meaning is the caller's
    bool IsConsole = false;
    std::string ConsoleName;  // empty: the field name
    bool IsConsoleAction = false;
};

struct SaveContext {
    // Object references are saved as paths from this root; references outside it are saved as null.
    const GameObject* Root = nullptr;
};

// One field of a class: how to save, load and clone it. The owner pointer is the object as its table's
// owner type (Component* for components, the record itself for records).
class FieldAccessor {
public:
    virtual ~FieldAccessor() = default;
    std::string Name;
    FieldKind Kind = FieldKind::Other;
    std::string TypeName;
    FieldFlags Flags;
    // The member's declared type (void for actions): remote tuning writes values of a few exact types
    // straight into the member through Address instead of going through JSON.
    std::type_index ValueType = typeid(void);

    virtual Json Save(const void* owner, const SaveContext& ctx) const = 0;
    virtual void Load(void* owner, const Json& value, LoadContext& ctx) const = 0;
    virtual void Copy(const void* source, void* target, CloneContext& ctx) const = 0;
    // Actions (console actions) are invoked instead of read or written.
    virtual bool IsAction() const { return false; }
    virtual void Invoke(void* /*owner*/) const {}
    // The member inside `owner`, an object of ValueType; null for actions.
    virtual void* Address(void* /*owner*/) const { return nullptr; }
};

using FieldList = std::vector<std::shared_ptr<const FieldAccessor>>;

template <class T>
class FieldTable;

template <class T>
concept Describable = requires(FieldTable<T>& t) {
    T::Describe(t);
};

// How a value type is written in JSON. Specialised per type below and in FieldCodecs.h.
template <class T, class Enable = void>
struct FieldCodec;

// Names of an enum's values, for strict loading by name:
//   TIPSY_ENUM_NAMES(Game::Side, {Game::Side::Left, "Left"}, {Game::Side::Right, "Right"})
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Values;
};

// Enumerations whose JSON form is their integer value, for records kept in a store or served remotely in
// that form. Loading still takes the member names too, so templates can stay readable:
//   TIPSY_ENUM_AS_INTEGER(Game::Gender)
template <class E>
inline constexpr bool EnumSavedAsInteger = false;

// The table of a describable class, built once.
template <class T>
const FieldList& FieldsOf();

// Loads every key of a JSON object into the fields of `owner`; unknown keys are errors. `skip` names keys
// that the caller reads itself.
void LoadFields(const FieldList& fields, void* owner, const Json& object, LoadContext& ctx,
                const char* className, std::initializer_list<const char*> skip = {});
Json SaveFields(const FieldList& fields, const void* owner, const SaveContext& ctx);
void CopyFields(const FieldList& fields, const void* source, void* target, CloneContext& ctx);
const FieldAccessor* FindField(const FieldList& fields, std::string_view name);

class FieldOptions {
public:
    explicit FieldOptions(FieldAccessor& f) : field(f) {}
    // Takes remote values under `key` (12 characters at most by convention); also a console variable.
    FieldOptions& Remote(std::string key = "") {
        field.Flags.IsRemote = true;
        field.Flags.IsConsole = true;
        field.Flags.RemoteKey = std::move(key);
        return *this;
    }
    FieldOptions& Provider(int provider) {
        field.Flags.Provider = provider;
        return *this;
    }
    FieldOptions& Console(std::string name = "") {
        field.Flags.IsConsole = true;
        field.Flags.ConsoleName = std::move(name);
        return *this;
    }
    FieldOptions& NoConsole() {
        field.Flags.IsConsole = false;
        return *this;
    }
    FieldAccessor& Accessor() { return field; }

private:
    FieldAccessor& field;
};

namespace detail {

template <class T>
using TableOwner = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;

template <class Owner, class C, class V>
class MemberField final : public FieldAccessor {
public:
    explicit MemberField(V C::*m) : member(m) {}
    Json Save(const void* owner, const SaveContext& ctx) const override {
        return FieldCodec<V>::Save(Get(owner), ctx);
    }
    void Load(void* owner, const Json& value, LoadContext& ctx) const override {
        FieldCodec<V>::Load(Get(owner), value, ctx);
    }
    void Copy(const void* source, void* target, CloneContext& ctx) const override {
        FieldCodec<V>::Copy(Get(source), Get(target), ctx);
    }
    void* Address(void* owner) const override { return &Get(owner); }

private:
    const V& Get(const void* owner) const {
        return static_cast<const C*>(static_cast<const Owner*>(owner))->*member;
    }
    V& Get(void* owner) const { return static_cast<C*>(static_cast<Owner*>(owner))->*member; }
    V C::*member;
};

template <class Owner, class C>
class ActionField final : public FieldAccessor {
public:
    explicit ActionField(void (C::*m)()) : method(m) {}
    Json Save(const void*, const SaveContext&) const override { return nullptr; }
    void Load(void*, const Json&, LoadContext& ctx) const override {
        ctx.Error("\"" + Name + "\" is an action and takes no value");
    }
    void Copy(const void*, void*, CloneContext&) const override {}
    bool IsAction() const override { return true; }
    void Invoke(void* owner) const override { (static_cast<C*>(static_cast<Owner*>(owner))->*method)(); }

private:
    void (C::*method)();
};

}  // namespace detail

template <class T>
class FieldTable {
public:
    using Owner = detail::TableOwner<T>;

    template <class C, class V>
    requires std::is_base_of_v<C, T> FieldOptions Field(std::string name, V C::*member) {
        auto f = std::make_shared<detail::MemberField<Owner, C, V>>(member);
        f->Name = std::move(name);
        f->Kind = FieldCodec<V>::Kind;
        f->TypeName = FieldCodec<V>::TypeName();
        f->ValueType = typeid(V);
        fields.push_back(f);
        return FieldOptions(*f);
    }

    // A method that the debug panel can invoke.
    template <class C>
    requires std::is_base_of_v<C, T> FieldOptions Action(std::string name, void (C::*method)()) {
        auto f = std::make_shared<detail::ActionField<Owner, C>>(method);
        f->Name = std::move(name);
        f->Flags.IsConsoleAction = true;
        fields.push_back(f);
        return FieldOptions(*f);
    }

    // The fields of a base class, listed first.
    template <class Base>
    requires std::is_base_of_v<Base, T> && std::is_same_v<detail::TableOwner<Base>, Owner>
    void Include() {
        const FieldList& base = FieldsOf<Base>();
        fields.insert(fields.end(), base.begin(), base.end());
    }

    FieldList fields;
};

template <class T>
const FieldList& FieldsOf() {
    static const FieldList list = [] {
        FieldTable<T> t;
        if constexpr (Describable<T>) T::Describe(t);
        return t.fields;
    }();
    return list;
}

// ---- codecs for plain values ----

// A value for an error line: its kind and its text, cut short ("list [1,2]", "string \"x\"", "null").
std::string DescribeJson(const Json& value);
std::string DescribeJson(const SortedJson& value);

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static Json Save(const bool& v, const SaveContext&) { return v; }
    static void Load(bool& v, const Json& j, LoadContext& c) {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            c.Expected("true or false", j);
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static constexpr FieldKind Kind = sizeof(I) > 4 ? FieldKind::Long : FieldKind::Int;
    static std::string TypeName() { return "integer"; }
    static Json Save(const I& v, const SaveContext&) { return v; }
    static void Load(I& v, const Json& j, LoadContext& c) {
        if (!j.is_number_integer()) return c.Expected("an integer", j);
        // JSON keeps non-negative integers unsigned and negative ones signed; either must fit the field.
        const bool fits = j.is_number_unsigned() ? std::in_range<I>(j.get<std::uint64_t>())
                                                 : std::in_range<I>(j.get<std::int64_t>());
        if (!fits)
            return c.Expected("an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                                  std::to_string(std::numeric_limits<I>::max()),
                              j);
        v = j.get<I>();
    }
    static void Copy(const I& s, I& d, CloneContext&) { d = s; }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static constexpr FieldKind Kind = sizeof(F) > 4 ? FieldKind::Double : FieldKind::Float;
    static std::string TypeName() { return "number"; }
    static Json Save(const F& v, const SaveContext&) { return v; }
    static void Load(F& v, const Json& j, LoadContext& c) {
        if (j.is_number())
            v = j.get<F>();
        else
            c.Expected("a number", j);
    }
    static void Copy(const F& s, F& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
    static std::string TypeName() { return "string"; }
    static Json Save(const std::string& v, const SaveContext&) { return v; }
    static void Load(std::string& v, const Json& j, LoadContext& c) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            c.Expected("a string", j);
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static constexpr FieldKind Kind = FieldKind::Enum;
    static std::string TypeName() { return "one of " + Choices(); }
    static std::string Choices() {
        std::string s;
        for (auto& [value, label] : EnumNames<E>::Values) {
            s += (s.empty() ? "" : ", ") + std::string(label);
            if constexpr (EnumSavedAsInteger<E>)
                s += " (" + std::to_string(static_cast<long long>(value)) + ")";
        }
        return s;
    }
    static Json Save(const E& v, const SaveContext&) {
        if constexpr (EnumSavedAsInteger<E>) return static_cast<long long>(v);
        for (auto& [value, label] : EnumNames<E>::Values)
            if (value == v) return label;
        return static_cast<long long>(v);
    }
    static void Load(E& v, const Json& j, LoadContext& c) {
        for (auto& [value, label] : EnumNames<E>::Values) {
            const bool byName = j.is_string() && j.get<std::string>() == label;
            const bool byNumber = EnumSavedAsInteger<E> && j.is_number_integer() &&
                                  j.get<long long>() == static_cast<long long>(value);
            if (byName || byNumber) {
                v = value;
                return;
            }
        }
        c.Expected(TypeName(), j);
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
    static const char* NameOf(E v) {
        for (auto& [value, label] : EnumNames<E>::Values)
            if (value == v) return label;
        return "";
    }
};

template <Describable R>
requires(!std::is_base_of_v<Component, R>) struct FieldCodec<R> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static std::string TypeName() { return "an object"; }
    static Json Save(const R& v, const SaveContext& ctx) { return SaveFields(FieldsOf<R>(), &v, ctx); }
    static void Load(R& v, const Json& j, LoadContext& c) {
        if (!j.is_object()) return c.Expected("an object", j);
        LoadFields(FieldsOf<R>(), &v, j, c, "record");
    }
    static void Copy(const R& s, R& d, CloneContext& ctx) { CopyFields(FieldsOf<R>(), &s, &d, ctx); }
};

// A value that may be absent: null in JSON.
template <class V>
struct FieldCodec<std::optional<V>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static std::string TypeName() { return FieldCodec<V>::TypeName() + " or null"; }
    static Json Save(const std::optional<V>& v, const SaveContext& ctx) {
        return v ? FieldCodec<V>::Save(*v, ctx) : Json(nullptr);
    }
    static void Load(std::optional<V>& v, const Json& j, LoadContext& c) {
        if (j.is_null()) return v.reset();
        if (!v) v.emplace();
        FieldCodec<V>::Load(*v, j, c);
    }
    static void Copy(const std::optional<V>& s, std::optional<V>& d, CloneContext& ctx) {
        if (!s) return d.reset();
        if (!d) d.emplace();
        FieldCodec<V>::Copy(*s, *d, ctx);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static std::string TypeName() { return "a list of " + FieldCodec<V>::TypeName(); }
    static Json Save(const std::vector<V>& v, const SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Save(e, ctx));
        return a;
    }
    static void Load(std::vector<V>& v, const Json& j, LoadContext& c) {
        if (!j.is_array()) return c.Expected("a list", j);
        // Sized first: deferred reference resolution keeps pointers to the elements.
        v.assign(j.size(), V{});
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope p(c, i);
            FieldCodec<V>::Load(v[i], j[i], c);
        }
    }
    static void Copy(const std::vector<V>& s, std::vector<V>& d, CloneContext& ctx) {
        d.assign(s.size(), V{});
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(s[i], d[i], ctx);
    }
};

}  // namespace engine

#define TIPSY_ENUM_AS_INTEGER(E) \
    template <>                  \
    inline constexpr bool engine::EnumSavedAsInteger<E> = true

#define TIPSY_ENUM_NAMES(E, ...)                                             \
    template <>                                                              \
    struct engine::EnumNames<E> {                                            \
        static constexpr std::pair<E, const char*> Values[] = {__VA_ARGS__}; \
    }
