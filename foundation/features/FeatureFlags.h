#pragma once

#include <QList>

namespace tavik::foundation {

// FeatureEnabled: one flag per feature id, the features the table runs with. Features owns the
// negotiation that sets them; readers (the language texts, every sender of table messages) hold
// a const reference. Ids outside the table read as off.
class FeatureFlags {
public:
    bool FeatureEnabled(int id) const { return id >= 0 && id < m_flags.size() && m_flags[id]; }
    int size() const { return static_cast<int>(m_flags.size()); }

    // Extends the table to at least count flags; new flags are off.
    void extendTo(int count)
    {
        while (m_flags.size() < count)
            m_flags.append(false);
    }
    void set(int id, bool on)
    {
        if (id >= 0 && id < m_flags.size())
            m_flags[id] = on;
    }
    void clear() { m_flags.clear(); }

private:
    QList<bool> m_flags;
};

} // namespace tavik::foundation
