#pragma once

// The table log box (richChat): read-only rich text that only ever receives plain text with a
// character format, so nothing a peer sends is read as markup.

#include "table/core/LogLine.h"

#include <QJsonArray>
#include <QTextEdit>

namespace tavik::table {

class ChatBox final : public QTextEdit {
    Q_OBJECT
public:
    explicit ChatBox(QWidget* parent = nullptr);

    // Before a line: above kTrimAbove characters the first kTrimChars go.
    void trim();
    // The segments of a shown line, each in its colour (none: the colour at the end of the box),
    // at pointSize points.
    void insertSegments(const QList<core::LogSegment>& segments, qreal pointSize);
    // A log line echoed at message level 4: grey, one line.
    void insertEcho(const QString& text, qreal pointSize);
    // The last lines with each fragment's text and colour ("#rrggbb").
    QJsonArray lastLines(int count) const;
    int characters() const;

private:
    void insert(const QString& text, const QColor& colour, qreal pointSize);
};

} // namespace tavik::table
