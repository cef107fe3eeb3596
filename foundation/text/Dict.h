#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace tavik::foundation {

// The default when the value is missing, else the value.
template <class T, class U>
T Nz(const std::optional<T>& value, U&& fallback)
{
    return value.has_value() ? *value : T(std::forward<U>(fallback));
}

namespace detail {

inline QString itemText(const QString& v) { return v; }
inline QString itemText(const QVariant& v) { return v.toString(); }
template <std::integral T>
QString itemText(T v) { return QString::number(v); }
template <std::floating_point T>
QString itemText(T v) { return QString::number(v, 'g', std::numeric_limits<T>::max_digits10); }

// A whole number from a text: an integer, or a decimal number (C locale) rounded half to even.
// Anything else, or a value outside 32 bits, is not a number.
inline std::optional<qint32> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong asInt = t.toLongLong(&ok);
    if (ok) {
        if (asInt < std::numeric_limits<qint32>::min() || asInt > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(asInt);
    }
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}
inline std::optional<qint32> wholeNumber(const QVariant& v) { return wholeNumber(v.toString()); }
template <std::integral T>
std::optional<qint32> wholeNumber(T v)
{
    if (!std::in_range<qint32>(v))
        return std::nullopt;
    return static_cast<qint32>(v);
}

} // namespace detail

// The item under key as text, or the empty text when the key is absent. Map is a Qt
// associative container (QHash, QMap) of QString, QVariant or number items.
template <class Map, class Key>
QString DictGetText(const Map& map, const Key& key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return QString();
    return detail::itemText(it.value());
}

// The item under key as a whole number, or 0 when the key is absent. An item that is not a
// number (or does not fit in 32 bits) gives 0 and sets *ok to false; otherwise *ok is true.
template <class Map, class Key>
qint32 DictGetLong(const Map& map, const Key& key, bool* ok = nullptr)
{
    if (ok)
        *ok = true;
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return 0;
    const std::optional<qint32> n = detail::wholeNumber(it.value());
    if (!n) {
        if (ok)
            *ok = false;
        return 0;
    }
    return *n;
}

} // namespace tavik::foundation
