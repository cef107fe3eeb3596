/*
 * Turns the search form into the bytes of a search file and back. Writing walks the controls in
 * window order, while reading takes entries in whatever order they come and lets the kind of
 * control behind each tag decide how the value is checked. Reading changes the form in place and
 * touches only the controls the file names. The one thing carried from line to line is the list
 * whose section is open; refused entries are collected while reading goes on.
 */
#include "deckeditor/search/TvsFile.h"

#include "foundation/db/SqlUtil.h"
#include "platform/Cp1252.h"
#include "platform/TextFile.h"

namespace tavik::deckeditor::search::TvsFile {

namespace {

const QString kEnd = QStringLiteral("-END-");

QString Refused(const QString& line, const QString& why)
{
    return QStringLiteral("Search file: the line \"") + line + QStringLiteral("\" is ignored: ") + why;
}

} // namespace

QByteArray write(const SearchForm& form)
{
    QStringList lines;
    const auto entry = [&lines](const QString& tag, const QString& value) {
        if (!value.isEmpty())
            lines << u'-' + tag + u':' + value;
    };
    for (const ControlSpec& c : SearchControls()) {
        switch (c.kind) {
        case ControlKind::Check:
            if (const int tick = form.tick(c.tag); tick != 0)
                entry(c.tag, QString::number(tick));
            break;
        case ControlKind::Text: entry(c.tag, form.text(c.tag).trimmed()); break;
        case ControlKind::DropDown:
        case ControlKind::Editable: entry(c.tag, form.comboText(c.tag).trimmed()); break;
        case ControlKind::List:
            // The section is written even when no name is selected; on reading, its first line
            // alone clears the list's selection.
            lines << u'-' + c.tag + u'-';
            lines += form.lists.value(c.tag).selectedNames();
            lines << QStringLiteral("-");
            break;
        case ControlKind::Colour: break;
        }
    }
    lines << kEnd;
    return platform::Cp1252::encode(platform::TextFile::joinLines(lines));
}

QStringList read(const QByteArray& bytes, SearchForm& form)
{
    QStringList refused;
    // Null while no section is open, and plain lines are then skipped.
    ListState* list = nullptr;
    for (QString line : platform::Cp1252::decode(bytes).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only the first colon splits, so "-T:a:b" gives the tag "T" and the value "a:b". A
        // section line such as "-T-" has no colon and falls through to the tests below.
        const qsizetype colon = line.indexOf(u':');
        if (line.startsWith(u'-') && colon >= 0) {
            const QString tag = line.mid(1, colon - 1);
            const QString value = line.mid(colon + 1);
            const ControlSpec* spec = ControlOfTag(tag);
            if (!spec)
                continue;
            switch (spec->kind) {
            case ControlKind::Text: form.texts[tag] = value; break;
            case ControlKind::Check: {
                qint64 tick = -1;
                // The range is tested before the number is narrowed to int: 4294967297, which
                // would narrow to 1, is refused.
                if (foundation::db::ParseStrictInt(value.trimmed(), tick) && tick >= 0 && tick <= 2)
                    form.ticks[tag] = int(tick);
                else
                    refused << Refused(line, QStringLiteral("a check box takes 0, 1 or 2"));
                break;
            }
            case ControlKind::DropDown:
            case ControlKind::Editable:
                if (ChooseComboText(form.combos[tag], *spec, value) < 0)
                    refused << Refused(line, spec->kind == ControlKind::DropDown
                                                 ? QStringLiteral("no item of the list has this text")
                                                 : QStringLiteral("the value does not fit the box"));
                break;
            case ControlKind::Colour:
            case ControlKind::List: refused << Refused(line, QStringLiteral("this control takes no value")); break;
            }
            continue;
        }
        // Tested before the section lines, since "-END-" has their shape and would otherwise be
        // looked up as the tag "END".
        if (line == kEnd)
            break;
        if (line == QLatin1String("-")) {
            list = nullptr;
        } else if (line.startsWith(u'-')) {
            const QString tag = line.mid(1, line.size() - 2);
            const ControlSpec* spec = ControlOfTag(tag);
            list = spec && spec->kind == ControlKind::List ? &form.lists[tag] : nullptr;
            if (list)
                list->clearSelection();
            else
                refused << Refused(line, QStringLiteral("no list has this name"));
        } else if (list && !line.isEmpty()) {
            int at = list->find(line);
            // An insertion shifts the positions after it, so the position is used at once and
            // looked up afresh for the next name.
            if (at < 0)
                at = list->add(line, 0);
            list->items[at].selected = true;
        }
    }
    return refused;
}

} // namespace tavik::deckeditor::search::TvsFile
