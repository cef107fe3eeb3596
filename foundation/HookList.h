#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::foundation {

// The names of the hooks an assembly left empty. A struct of hooks lists every member it has
// through listHooks(HookList&), each as required or optional, and a size check beside the struct
// makes a new member fail the build until it is listed too; a test of the assembled program
// then names any required hook that nobody set.
class HookList {
public:
    // Hooks listed from now on belong to this owner ("SessionTicker").
    void owner(const QString& name) { owner_ = name; }
    // A hook whose absence would switch a duty off without a word.
    template <class Hook>
    void required(const char* name, const Hook& hook)
    {
        if (!hook)
            unset_.append(owner_ + u'.' + QString::fromLatin1(name));
    }
    // A hook that may stay empty (a log, or one whose absence has a documented fallback).
    template <class Hook>
    void optional(const char*, const Hook&)
    {
    }
    const QStringList& unset() const { return unset_; }

private:
    QString owner_;
    QStringList unset_;
};

// The size a struct of n hooks has: every std::function has the same size.
constexpr std::size_t hookStructSize(std::size_t n)
{
    return n * sizeof(std::function<void()>);
}

} // namespace tavik::foundation
