#include "engine/core/Json.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// The library's messages open with "[json.exception.out_of_range.406] "; the reader names the place instead.
std::string WithoutTag(const char* what) {
    std::string text(what);
    if (text.rfind("[json.exception.", 0) == 0) {
        auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

// Builds the tree from the parser's events like the library's own builder, keeping track of where it is so
// that an error names the value it concerns. It stops the parse as soon as the text goes deeper or holds more
// keys than allowed, before anything recursive (copying, comparing, writing) ever walks it.
template <class J>
class GuardedBuilder {
public:
    GuardedBuilder(J& root, const JsonLimits& limits, JsonError& error)
        : root(root), limits(limits), error(error) {}

    bool null() { return Value(J(nullptr)); }
    bool boolean(bool v) { return Value(J(v)); }
    bool number_integer(typename J::number_integer_t v) { return Value(J(v)); }
    bool number_unsigned(typename J::number_unsigned_t v) { return Value(J(v)); }
    bool number_float(typename J::number_float_t v, const typename J::string_t&) { return Value(J(v)); }
    bool string(typename J::string_t& v) { return Value(J(std::move(v))); }
    bool binary(typename J::binary_t& v) { return Value(J(std::move(v))); }
    bool start_object(std::size_t) { return Open(J::object(), false); }
    bool start_array(std::size_t) { return Open(J::array(), true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(typename J::string_t& k) {
        // The whole text is too large, not one value in it.
        if (++keys > limits.MaxKeys)
            return Refuse("more than " + std::to_string(limits.MaxKeys) + " keys", false);
        Frame& f = frames.back();
        f.Key = k;
        f.HasKey = true;
        slot = &(*f.Node)[k];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const typename J::exception& e) {
        // The library numbers syntax errors 1xx; the others (a number beyond a double) concern one value.
        error.Syntax = e.id < 200;
        error.Path = error.Syntax ? std::string() : PathHere();
        error.Message = WithoutTag(e.what());
        return false;
    }

private:
    struct Frame {
        J* Node;
        bool Array;
        std::size_t Next = 0;  // index of the element being read, in a list
        std::string Key;       // key of the value being read, in an object
        bool HasKey = false;
    };

    // Pointers stay valid: a container only grows while none of its elements is open.
    J* Place(J&& v) {
        if (frames.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = frames.back();
        if (!f.Array) return &(*slot = std::move(v));
        f.Node->push_back(std::move(v));
        return &f.Node->back();
    }
    void Advance() {
        if (!frames.empty() && frames.back().Array) ++frames.back().Next;
    }
    bool Value(J&& v) {
        Place(std::move(v));
        Advance();
        return true;
    }
    bool Open(J&& container, bool array) {
        if (frames.size() >= limits.MaxDepth)
            return Refuse("nested deeper than " + std::to_string(limits.MaxDepth) + " levels");
        frames.push_back({Place(std::move(container)), array});
        return true;
    }
    bool Close() {
        frames.pop_back();
        Advance();
        return true;
    }
    bool Refuse(std::string message, bool here = true) {
        error.Syntax = false;
        error.Path = here ? PathHere() : std::string();
        error.Message = std::move(message);
        return false;
    }
    std::string PathHere() const {
        std::string path;
        for (const Frame& f : frames) {
            if (f.Array)
                path += "/" + std::to_string(f.Next);
            else if (f.HasKey)
                path += "/" + f.Key;
        }
        return path;
    }

    J& root;
    const JsonLimits& limits;
    JsonError& error;
    std::vector<Frame> frames;
    J* slot = nullptr;
    std::size_t keys = 0;
};

}  // namespace

std::string JsonError::Detail() const {
    constexpr std::size_t kLongestPath = 120;  // a refused nesting has a path as deep as the limit
    if (Path.empty()) return Message;
    if (Path.size() <= kLongestPath) return Path + ": " + Message;
    return Path.substr(0, kLongestPath - 3) + "...: " + Message;
}

std::string JsonError::Describe() const {
    return Syntax ? "not valid JSON: " + Message : Detail();
}

template <class J>
bool ParseJson(std::string_view text, J& out, JsonError& error, const JsonLimits& limits) {
    error = JsonError();
    GuardedBuilder<J> builder(out, limits, error);
    bool ok = false;
    try {
        ok = J::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const typename J::exception& e) {  // the builder stops errors first; this is only a backstop
        error.Syntax = false;
        error.Message = WithoutTag(e.what());
    }
    if (!ok) out = J();
    return ok;
}

template bool ParseJson<Json>(std::string_view, Json&, JsonError&, const JsonLimits&);
template bool ParseJson<SortedJson>(std::string_view, SortedJson&, JsonError&, const JsonLimits&);

}  // namespace engine
