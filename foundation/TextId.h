#pragma once

namespace tavik::foundation {

// A numeric text id of the language file. Code writes every id it uses as `TextId(9098)`, and
// ids computed in a loop as `TextIdRange(7001, 7008)`, with literal numbers: the text-id check of
// the build reads the sources for exactly these two forms and fails when the language source
// lacks one of the ids.
struct TextId {
    constexpr explicit TextId(int id) : value(id) {}
    int value;

    friend constexpr bool operator==(TextId a, TextId b) { return a.value == b.value; }
};

// The closed range first..last of consecutive text ids.
class TextIdRange {
public:
    constexpr TextIdRange(int first, int last) : m_first(first), m_last(last) {}

    constexpr int first() const { return m_first; }
    constexpr int last() const { return m_last; }
    constexpr int size() const { return m_last >= m_first ? m_last - m_first + 1 : 0; }
    constexpr bool contains(int id) const { return id >= m_first && id <= m_last; }
    // The i-th id of the range (from 0); i is kept within the range.
    constexpr TextId at(int i) const
    {
        if (i < 0)
            i = 0;
        if (i >= size())
            i = size() - 1;
        return TextId(m_first + i);
    }

    class iterator {
    public:
        constexpr explicit iterator(int id) : m_id(id) {}
        constexpr TextId operator*() const { return TextId(m_id); }
        constexpr iterator& operator++()
        {
            ++m_id;
            return *this;
        }
        constexpr bool operator!=(const iterator& o) const { return m_id != o.m_id; }
        constexpr bool operator==(const iterator& o) const { return m_id == o.m_id; }

    private:
        int m_id;
    };
    constexpr iterator begin() const { return iterator(m_first); }
    constexpr iterator end() const { return iterator(m_first + size()); }

private:
    int m_first;
    int m_last;
};

} // namespace tavik::foundation
