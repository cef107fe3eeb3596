/*
 * Appends coloured plain text to the end of a read-only box and keeps the newest line in view.
 * insertEcho trims by itself but insertSegments does not, so its caller has to call trim first to
 * keep the box bounded.
 */
#include "table/ChatBox.h"

#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavik::table {

ChatBox::ChatBox(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("richChat"));
    setReadOnly(true);
    setAcceptRichText(false);
    // An undo history would keep a record of the insertions and removals and grow with the log.
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::ClickFocus);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(200, 200, 200));
    setPalette(p);
}

int ChatBox::characters() const
{
    // Qt counts the final paragraph separator too, so an empty document reports 1 and this gives
    // 0.
    return document()->characterCount() - 1;
}

void ChatBox::trim()
{
    if (characters() <= core::kTrimAbove)
        return;
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    // Cuts by characters, not lines, so the first line left may be a partial one. The selection
    // relies on kTrimAbove being no smaller than kTrimChars.
    c.setPosition(core::kTrimChars, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    moveCursor(QTextCursor::End);
}

void ChatBox::insert(const QString& text, const QColor& colour, qreal pointSize)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(colour);
    if (pointSize > 0)
        f.setFontPointSize(pointSize);
    c.insertText(text, f);
}

void ChatBox::insertSegments(const QList<core::LogSegment>& segments, qreal pointSize)
{
    for (const core::LogSegment& s : segments) {
        QColor colour;
        if (s.colour) {
            colour = QColor::fromRgb(QRgb(*s.colour));
        } else {
            // Read anew for each segment, so an uncoloured one continues the colour of the segment
            // just inserted. A format without a foreground would yield black, invisible on the
            // black base, hence the grey.
            QTextCursor end(document());
            end.movePosition(QTextCursor::End);
            colour = end.charFormat().foreground().color();
            if (!end.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                colour = QColor::fromRgb(QRgb(core::logcolour::Grey));
        }
        insert(s.text, colour, pointSize);
    }
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

void ChatBox::insertEcho(const QString& text, qreal pointSize)
{
    trim();
    insert(text + QLatin1Char('\n'), QColor::fromRgb(QRgb(core::logcolour::Grey)), pointSize);
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

QJsonArray ChatBox::lastLines(int count) const
{
    QJsonArray lines;
    QTextBlock b = document()->lastBlock();
    // The last block is the empty one after the final line break.
    if (b.isValid() && b.length() <= 1)
        b = b.previous();
    // Walks backwards from the newest line and prepends, so the result runs from oldest to newest.
    // A blank line in between counts as a line and gives an empty array.
    for (; b.isValid() && lines.size() < count; b = b.previous()) {
        QJsonArray fragments;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            fragments.append(QJsonObject{{QStringLiteral("text"), f.text()},
                                         {QStringLiteral("colour"), f.charFormat().foreground().color().name()}});
        }
        lines.prepend(fragments);
    }
    return lines;
}

} // namespace tavik::table
