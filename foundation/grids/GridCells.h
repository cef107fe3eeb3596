#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tavik::foundation::grids {

// The texts of a grid, rows of a fixed number of cells, held in one block: every cell is a span of
// UTF-8 bytes in blocks of a mebibyte that never move once written (a longer text has a block of
// its own), so tens of thousands of rows from a query cost a few allocations instead of a string
// per cell. Cells with the same text may
// share a span. Texts are turned into QStrings only when read.
class GridCells {
public:
    explicit GridCells(int cols = 1);

    int rows() const { return m_cols ? int(m_spans.size() / size_t(m_cols)) : 0; }
    int cols() const { return m_cols; }

    // A row of empty cells at the end; its index.
    int appendRow();
    // A row of texts (padded with empty cells or cut to the width) at the end or before `at`.
    void insertRow(int at, const QStringList& cells);
    void appendRow(const QStringList& cells) { insertRow(rows(), cells); }
    void removeRow(int row);
    // Keeps the first `count` rows, or adds empty ones up to it.
    void setRows(int count);
    // Pads every row with empty cells or cuts it to the width.
    void setCols(int cols);

    void set(int row, int col, std::string_view utf8);
    void set(int row, int col, const QString& text);
    // The cell shows the same text as cell `from` of the same row, without a copy.
    void share(int row, int col, int from);

    std::string_view bytes(int row, int col) const;
    QString text(int row, int col) const;
    QStringList rowTexts(int row) const;

    // The bytes the blocks hold, live or replaced and not yet dropped.
    size_t heldBytes() const { return m_held; }

    // Rows `first`.. reordered: the row at first + i becomes the one that was at first + order[i].
    void reorder(int first, const std::vector<int>& order);

private:
    // A text's place: its block in the top 12 bits of `at`, its offset in the low 20.
    struct Span {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    Span& at(int row, int col) { return m_spans[size_t(row) * size_t(m_cols) + size_t(col)]; }
    const Span& at(int row, int col) const { return m_spans[size_t(row) * size_t(m_cols) + size_t(col)]; }
    Span store(std::string_view utf8);
    // Drops the bytes no cell points at any more once they outweigh the live ones.
    void compactIfWasteful();

    int m_cols;
    std::vector<Span> m_spans; // row-major
    std::vector<Block> m_blocks;
    size_t m_current = 0; // the block being written
    size_t m_held = 0;
    size_t m_dropped = 0; // bytes of texts replaced since the last compaction
};

} // namespace tavik::foundation::grids
