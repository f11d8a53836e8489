#pragma once
// Errors travel as values: every fallible operation returns Result<T, E>.
#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace keldra {

class AnyError;

// Marks a value as the error alternative, so Result<T, E> stays unambiguous even when T == E.
template <class E>
struct Err {
    E error;
};
template <class E>
Err<std::decay_t<E>> err(E&& e) {
    return Err<std::decay_t<E>>{std::forward<E>(e)};
}

struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T, class E = AnyError>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
        requires std::is_constructible_v<E, F&&>
    Result(Err<F> e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(v_); }
    const T& value() const& { assert(ok()); return std::get<0>(v_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { assert(!ok()); return std::get<1>(v_); }
    const E& error() const& { assert(!ok()); return std::get<1>(v_); }
    E&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

private:
    std::variant<T, E> v_;
};

// A result with no value on success.
using Outcome = Result<Unit, AnyError>;

inline Unit ok() { return Unit{}; }

}  // namespace keldra

// Hands an error up unchanged: `KELDRA_TRY(auto x, expr);` or `KELDRA_TRY_VOID(expr);`.
#define KELDRA_CAT_(a, b) a##b
#define KELDRA_CAT(a, b) KELDRA_CAT_(a, b)
#define KELDRA_TRY_IMPL(tmp, decl, expr)                          \
    auto tmp = (expr);                                            \
    if (!tmp.ok()) return ::keldra::err(std::move(tmp).error()); \
    decl = std::move(tmp).value()
#define KELDRA_TRY(decl, expr) KELDRA_TRY_IMPL(KELDRA_CAT(keldra_try_, __LINE__), decl, expr)
#define KELDRA_TRY_VOID(expr)                                                 \
    do {                                                                      \
        auto keldra_try_v = (expr);                                           \
        if (!keldra_try_v.ok()) return ::keldra::err(std::move(keldra_try_v).error()); \
    } while (0)
