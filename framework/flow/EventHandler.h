// A callback with an identity: copies of one handler are the same handler, so code that added a handler
// removes it again by passing the value it kept. Two handlers made from the same lambda are different.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Classes::Core {

template <class... A>
class EventHandler {
public:
    EventHandler() = default;

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, EventHandler> && std::is_invocable_v<F&, A...>)
        EventHandler(
            F&& callable) {  // NOLINT(google-explicit-constructor): lambdas convert like std::function
        std::function<void(A...)> fn(std::forward<F>(callable));
        if (fn) target = std::make_shared<const std::function<void(A...)>>(std::move(fn));
    }

    void operator()(const A&... args) const {
        if (target) (*target)(args...);
    }
    explicit operator bool() const { return target != nullptr; }
    bool operator==(const EventHandler& other) const { return target == other.target; }

private:
    std::shared_ptr<const std::function<void(A...)>> target;
};

namespace detail {

// The handler type for a callable: its parameters without references or const, so a lambda taking
// (const std::string&) listens to events that carry a std::string.
template <class M>
struct HandlerForMember;
template <class C, class R, class... P>
struct HandlerForMember<R (C::*)(P...) const> {
    using Type = EventHandler<std::remove_cvref_t<P>...>;
};
template <class C, class R, class... P>
struct HandlerForMember<R (C::*)(P...) const noexcept> {
    using Type = EventHandler<std::remove_cvref_t<P>...>;
};
template <class C, class R, class... P>
struct HandlerForMember<R (C::*)(P...)> {
    using Type = EventHandler<std::remove_cvref_t<P>...>;
};
template <class C, class R, class... P>
struct HandlerForMember<R (C::*)(P...) noexcept> {
    using Type = EventHandler<std::remove_cvref_t<P>...>;
};

template <class F>
struct HandlerFor {
    using Type = typename HandlerForMember<decltype(&F::operator())>::Type;
};
template <class R, class... P>
struct HandlerFor<R (*)(P...)> {
    using Type = EventHandler<std::remove_cvref_t<P>...>;
};

template <class T>
struct IsEventHandler : std::false_type {};
template <class... A>
struct IsEventHandler<EventHandler<A...>> : std::true_type {};

}  // namespace detail

template <class F>
using EventHandlerFor = typename detail::HandlerFor<std::decay_t<F>>::Type;

template <class T>
concept AnEventHandler = detail::IsEventHandler<std::remove_cvref_t<T>>::value;

}  // namespace Classes::Core
