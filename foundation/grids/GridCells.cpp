/*
 * Stores texts by appending their UTF-8 bytes to large blocks and keeps for each cell only a span
 * that says where its text lies. Setting a cell goes through store, and reading follows the span
 * back. Replacing or removing a text leaves its bytes in place and adds their size to m_dropped,
 * until compactIfWasteful copies the live texts into new blocks. A view from bytes therefore must
 * not be kept across a change that can compact.
 */
#include "foundation/grids/GridCells.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace tavik::foundation::grids {

namespace {
constexpr int kOffsetBits = 20;
constexpr size_t kBlockBytes = size_t(1) << kOffsetBits;
// 32 - 20 leaves 12 bits for the block number, which allows 4096 blocks.
constexpr size_t kMostBlocks = size_t(1) << (32 - kOffsetBits);
// Replaced texts are dropped from the blocks once they pass this and half of what is held.
constexpr size_t kCompactAfterBytes = size_t(1) << 20;
} // namespace

GridCells::GridCells(int cols)
    : m_cols(std::max(1, cols))
{
}

int GridCells::appendRow()
{
    m_spans.resize(m_spans.size() + size_t(m_cols));
    return rows() - 1;
}

void GridCells::insertRow(int at, const QStringList& cells)
{
    at = std::clamp(at, 0, rows());
    m_spans.insert(m_spans.begin() + ptrdiff_t(at) * m_cols, size_t(m_cols), Span{});
    for (int c = 0; c < m_cols && c < cells.size(); ++c)
        set(at, c, cells.at(c));
}

void GridCells::removeRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    const auto first = m_spans.begin() + ptrdiff_t(row) * m_cols;
    // A shared text counts once for each cell that lets go of it, so m_dropped is an estimate that
    // steers when to compact. Which texts survive is decided from the cells.
    for (auto s = first; s != first + m_cols; ++s)
        m_dropped += s->size;
    m_spans.erase(first, first + m_cols);
    compactIfWasteful();
}

void GridCells::setRows(int count)
{
    count = std::max(0, count);
    for (int r = count; r < rows(); ++r)
        for (int c = 0; c < m_cols; ++c)
            m_dropped += at(r, c).size;
    m_spans.resize(size_t(count) * size_t(m_cols));
    compactIfWasteful();
}

void GridCells::setCols(int cols)
{
    cols = std::max(1, cols);
    if (cols == m_cols)
        return;
    std::vector<Span> spans(size_t(rows()) * size_t(cols));
    // at() still works with the old width here, so m_cols may change only after the copy.
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < std::min(cols, m_cols); ++c)
            spans[size_t(r) * size_t(cols) + size_t(c)] = at(r, c);
    m_spans.swap(spans);
    m_cols = cols;
}

GridCells::Span GridCells::store(std::string_view utf8)
{
    const size_t size = utf8.size();
    if (size == 0 || size > std::numeric_limits<uint32_t>::max())
        return {};
    // A text longer than a block gets a block of its own; the others go into the current block,
    // or the next one with room.
    size_t block = m_blocks.size();
    if (size <= kBlockBytes) {
        // m_current only moves forward: with 500 KiB used, a text of 600 KiB goes to the next
        // block, and the 524 KiB left behind stay unused until a compaction.
        while (m_current < m_blocks.size() && m_blocks[m_current].capacity - m_blocks[m_current].used < size)
            ++m_current;
        block = m_current;
    }
    if (block == m_blocks.size()) {
        if (m_blocks.size() == kMostBlocks)
            return {}; // four gibibytes of text: the rest shows empty
        const size_t capacity = std::max(size, kBlockBytes);
        m_blocks.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    Block& b = m_blocks[block];
    std::memcpy(b.bytes.get() + b.used, utf8.data(), size);
    // The offset fits in 20 bits: an ordinary block has at least one byte free at this point, and
    // a longer text starts at 0 in its own block.
    const Span span{uint32_t(block << kOffsetBits | b.used), uint32_t(size)};
    b.used += size;
    m_held += size;
    return span;
}

void GridCells::set(int row, int col, std::string_view utf8)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    Span& cell = at(row, col);
    m_dropped += cell.size;
    cell = store(utf8);
    // Runs once the cell holds its new span, so that a compaction carries the new text over.
    compactIfWasteful();
}

void GridCells::set(int row, int col, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    set(row, col, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void GridCells::share(int row, int col, int from)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols || from < 0 || from >= m_cols)
        return;
    m_dropped += at(row, col).size;
    at(row, col) = at(row, from);
}

std::string_view GridCells::bytes(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return {};
    const Span& cell = at(row, col);
    if (cell.size == 0)
        return {};
    // A place of 0x300010 reads as block 3, offset 16.
    const Block& b = m_blocks[cell.at >> kOffsetBits];
    return std::string_view(b.bytes.get() + (cell.at & (kBlockBytes - 1)), cell.size);
}

QString GridCells::text(int row, int col) const
{
    const std::string_view utf8 = bytes(row, col);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QStringList GridCells::rowTexts(int row) const
{
    QStringList out;
    out.reserve(m_cols);
    for (int c = 0; c < m_cols; ++c)
        out << text(row, c);
    return out;
}

void GridCells::reorder(int first, const std::vector<int>& order)
{
    // The rows go through a copy because a source row could be overwritten before it is read. Only
    // spans move; the bytes stay put.
    std::vector<Span> moved(order.size() * size_t(m_cols));
    for (size_t i = 0; i < order.size(); ++i)
        std::copy_n(m_spans.begin() + ptrdiff_t(first + order[i]) * m_cols, m_cols,
                    moved.begin() + ptrdiff_t(i) * m_cols);
    std::copy(moved.begin(), moved.end(), m_spans.begin() + ptrdiff_t(first) * m_cols);
}

void GridCells::compactIfWasteful()
{
    // With 3 MiB held, 1 MiB dropped is still too little for the second test; the rewrite starts
    // at 1.5 MiB.
    if (m_dropped < kCompactAfterBytes || m_dropped < m_held / 2)
        return;
    // The live texts are read from their old places through a copy of the cells.
    GridCells old(m_cols);
    // The swap leaves m_blocks empty, so store begins with a new block; the previous blocks are
    // freed when old goes out of scope.
    old.m_blocks.swap(m_blocks);
    old.m_spans = m_spans;
    m_current = 0;
    m_held = 0;
    m_dropped = 0;
    // Cells that shared a span keep sharing one.
    std::map<std::pair<uint32_t, uint32_t>, Span> moved;
    for (size_t i = 0; i < m_spans.size(); ++i) {
        Span& cell = m_spans[i];
        if (cell.size == 0)
            continue;
        auto it = moved.find({cell.at, cell.size});
        if (it == moved.end())
            it = moved
                     .emplace(std::pair(cell.at, cell.size),
                              store(old.bytes(int(i / size_t(m_cols)), int(i % size_t(m_cols)))))
                     .first;
        cell = it->second;
    }
}

} // namespace tavik::foundation::grids
