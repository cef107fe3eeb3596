#pragma once

// The one error-return type of the tree: a value, or the reason there is none. C++20 has no
// std::expected yet (GCC 12 ships it only for C++23), so this is the small part of it the code
// uses, with the same names, so a later switch is a using-declaration:
//
//     foundation::Expected<Deck> load(...);          // a value or an Error
//     if (!r) log(r.error().text);                   // why
//     return foundation::fail(u"no such deck"_s);    // an Error from a text
//     foundation::Expected<void> check(...);         // nothing to return when it worked

#include <QString>

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavik::foundation {

// Why something did not work: a text for the log or the user, and an optional number (a text
// id, a database error code, or a kind of failure the caller tells apart).
struct Error {
    QString text;
    int code = 0;

    friend bool operator==(const Error&, const Error&) = default;
};

template <class E>
class Unexpected {
public:
    explicit Unexpected(E e) : m_error(std::move(e)) {}
    const E& error() const& { return m_error; }
    E&& error() && { return std::move(m_error); }

private:
    E m_error;
};

// The failure of an Expected<T, Error>.
inline Unexpected<Error> fail(QString text, int code = 0)
{
    return Unexpected<Error>(Error{std::move(text), code});
}
template <class E>
Unexpected<std::decay_t<E>> unexpected(E&& e)
{
    return Unexpected<std::decay_t<E>>(std::forward<E>(e));
}

template <class T, class E = Error>
class [[nodiscard]] Expected {
public:
    using value_type = T;
    using error_type = E;

    Expected() requires std::is_default_constructible_v<T> : m_v(std::in_place_index<0>) {}
    template <class U = T>
        requires std::is_constructible_v<T, U&&> && (!std::is_same_v<std::decay_t<U>, Expected>)
    Expected(U&& value) : m_v(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    template <class G>
    Expected(Unexpected<G> failure) : m_v(std::in_place_index<1>, std::move(failure).error())
    {
    }

    bool has_value() const { return m_v.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() &
    {
        assert(has_value());
        return std::get<0>(m_v);
    }
    const T& value() const&
    {
        assert(has_value());
        return std::get<0>(m_v);
    }
    T&& value() &&
    {
        assert(has_value());
        return std::get<0>(std::move(m_v));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    template <class U>
    T value_or(U&& other) const&
    {
        return has_value() ? std::get<0>(m_v) : static_cast<T>(std::forward<U>(other));
    }

    const E& error() const&
    {
        assert(!has_value());
        return std::get<1>(m_v);
    }
    E&& error() &&
    {
        assert(!has_value());
        return std::get<1>(std::move(m_v));
    }

private:
    std::variant<T, E> m_v;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Expected() = default;
    template <class G>
    Expected(Unexpected<G> failure) : m_failed(true), m_error(std::move(failure).error())
    {
    }

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    void value() const { assert(has_value()); }
    const E& error() const&
    {
        assert(!has_value());
        return m_error;
    }
    E&& error() &&
    {
        assert(!has_value());
        return std::move(m_error);
    }

private:
    bool m_failed = false;
    E m_error{};
};

} // namespace tavik::foundation
