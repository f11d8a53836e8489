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
    requires std::is_constructible_v<E, F&&> Result(Err<F> e)
        : v_(std::in_place_index<1>, E(std::move(e.error))) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & {
        assert(!ok());
        return std::get<1>(v_);
    }
    const E& error() const& {
        assert(!ok());
        return std::get<1>(v_);
    }
    E&& error() && {
        assert(!ok());
        return std::get<1>(std::move(v_));
    }

  private:
    std::variant<T, E> v_;
};

// A result with no value on success.
using Outcome = Result<Unit, AnyError>;

inline Unit ok() {
    return Unit{};
}

}  // namespace keldra

// Hands an error up: `KELDRA_TRY(auto x, expr);` or `KELDRA_TRY_VOID(expr);` return the error
// of a failed `expr` as it is, `KELDRA_TRY(auto x, expr, convert);` and
// `KELDRA_TRY_VOID(expr, convert);` return `convert(error)` instead, where `convert` is a
// function, a lambda or a type to construct.
#define KELDRA_CAT_(a, b) a##b
#define KELDRA_CAT(a, b) KELDRA_CAT_(a, b)
#define KELDRA_PASS_ERROR(e) (e)
#define KELDRA_TRY_IMPL(tmp, decl, expr, convert)                         \
    auto tmp = (expr);                                                    \
    if (!tmp.ok()) return ::keldra::err(convert(std::move(tmp).error())); \
    decl = std::move(tmp).value()
#define KELDRA_TRY_2(decl, expr) \
    KELDRA_TRY_IMPL(KELDRA_CAT(keldra_try_, __LINE__), decl, expr, KELDRA_PASS_ERROR)
// The conversion may hold commas of its own (a lambda's braced initialiser, say): everything
// after `expr` is the conversion.
#define KELDRA_TRY_3(decl, expr, ...) \
    KELDRA_TRY_IMPL(KELDRA_CAT(keldra_try_, __LINE__), decl, expr, (__VA_ARGS__))
#define KELDRA_VOID_IMPL(expr, convert)                                                         \
    do {                                                                                        \
        auto keldra_try_v = (expr);                                                             \
        if (!keldra_try_v.ok()) return ::keldra::err(convert(std::move(keldra_try_v).error())); \
    } while (0)
#define KELDRA_TRY_VOID_1(expr) KELDRA_VOID_IMPL(expr, KELDRA_PASS_ERROR)
#define KELDRA_TRY_VOID_2(expr, ...) KELDRA_VOID_IMPL(expr, (__VA_ARGS__))
#define KELDRA_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, name, ...) name
#define KELDRA_TRY(...)                                                                \
    KELDRA_PICK_(__VA_ARGS__, KELDRA_TRY_3, KELDRA_TRY_3, KELDRA_TRY_3, KELDRA_TRY_3,  \
                 KELDRA_TRY_3, KELDRA_TRY_3, KELDRA_TRY_3, KELDRA_TRY_3, KELDRA_TRY_2, \
                 KELDRA_TRY_NEEDS_TWO_ARGUMENTS)                                       \
    (__VA_ARGS__)
#define KELDRA_TRY_VOID(...)                                                                 \
    KELDRA_PICK_(__VA_ARGS__, KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2,       \
                 KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2, \
                 KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_2, KELDRA_TRY_VOID_1, never)             \
    (__VA_ARGS__)
