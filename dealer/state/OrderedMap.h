#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavik::dealer {

// A dictionary of exact text keys that remembers the order its keys were first added in: the
// state menu and the state synchronisation replay the game's entries in that order. Replacing
// the value of a key keeps its place.
template <typename V>
class OrderedMap {
public:
    bool contains(const QString& key) const { return values_.contains(key); }
    V value(const QString& key, const V& fallback = V()) const { return values_.value(key, fallback); }
    // Null when absent. Invalidated by the next insert or remove.
    const V* find(const QString& key) const
    {
        const auto it = values_.constFind(key);
        return it == values_.constEnd() ? nullptr : &*it;
    }
    void insert(const QString& key, const V& value)
    {
        if (!values_.contains(key))
            keys_.append(key);
        values_.insert(key, value);
    }
    void remove(const QString& key)
    {
        if (values_.remove(key))
            keys_.removeOne(key);
    }
    void clear()
    {
        keys_.clear();
        values_.clear();
    }
    const QStringList& keys() const { return keys_; }
    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }

private:
    QStringList keys_;
    QHash<QString, V> values_;
};

} // namespace tavik::dealer
