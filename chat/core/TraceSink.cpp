/*
 * Turns the sink calls of the chat core into text, one line per call: a keyword, then the fields,
 * joined by the separator and given to the output function. Questions are the part that needs a
 * reply: each gets a number, is kept as pending and is printed with that number, which a later
 * answer or cancel uses to find it and run its callback.
 */
#include "chat/core/TraceSink.h"

#include "chat/core/ChatWindowModel.h"

namespace tavik::chat {

namespace {

QString kindText(ChatWindowModel::Kind k)
{
    switch (k) {
    case ChatWindowModel::Kind::Channel:
        return QStringLiteral("channel");
    case ChatWindowModel::Kind::Query:
        return QStringLiteral("query");
    case ChatWindowModel::Kind::DccChat:
        return QStringLiteral("dcc");
    }
    // Kinds not named above leave the field empty, so the later fields keep their places.
    return {};
}

// Line ends inside a field would break the one-line-per-call form.
QString flat(QString text)
{
    // A real line end turns into a backslash and a letter, two visible characters.
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

} // namespace

TraceSink::TraceSink(std::function<void(const QString&)> out, QChar separator)
    : m_out(std::move(out))
    , m_sep(separator)
{
}

void TraceSink::emitLine(const QStringList& fields)
{
    QStringList f;
    for (const QString& s : fields)
        f.append(flat(s));
    m_out(f.join(m_sep));
}

void TraceSink::windowOpened(ChatWindowModel& w, bool shown)
{
    QStringList f{QStringLiteral("open"), QString::number(w.Index), kindText(w.kind), w.Channel};
    // The extra field appears just for windows opened hidden; a shown one ends with its channel.
    if (!shown)
        f.append(QStringLiteral("hidden"));
    emitLine(f);
}

void TraceSink::windowShown(ChatWindowModel& w)
{
    emitLine({QStringLiteral("show"), QString::number(w.Index), w.Channel});
}

void TraceSink::windowHidden(ChatWindowModel& w)
{
    emitLine({QStringLiteral("hide"), QString::number(w.Index), w.Channel});
}

void TraceSink::windowRestored(ChatWindowModel& w)
{
    emitLine({QStringLiteral("restore"), QString::number(w.Index), w.Channel});
}

void TraceSink::captionChanged(ChatWindowModel& w)
{
    emitLine({QStringLiteral("caption"), QString::number(w.Index), w.Channel, w.caption});
}

void TraceSink::addText(ChatWindowModel& w, const QString& text, int type, bool topic)
{
    // A topic line carries no type number, so its text is the fourth field where that of a normal
    // line is the fifth.
    if (topic)
        emitLine({QStringLiteral("topic"), QString::number(w.Index), w.Channel, text});
    else
        emitLine({QStringLiteral("text"), QString::number(w.Index), w.Channel, QString::number(type), text});
}

void TraceSink::nickListChanged(ChatWindowModel& w)
{
    // Gives the number of participants, not their names.
    emitLine({QStringLiteral("nicks"), QString::number(w.Index), w.Channel, QString::number(w.nicks().size())});
}

// Connection changes leave no line in the trace.
void TraceSink::networkState(int, bool) {}

void TraceSink::ask(const ChatAsk& question, std::function<void(bool, const QString&)> answer)
{
    const int id = m_nextId++;
    // Stored before the line goes out, so an output function that answers at once already finds
    // the question.
    m_pending.insert(id, {question.kind, std::move(answer)});
    emitLine({QStringLiteral("ask"), QString::number(id), question.title, question.text});
}

bool TraceSink::answer(int id, const QString& text)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return false;
    // The entry is copied and erased before its callback runs. The callback may ask the next
    // question, which adds to the same map, and a second answer to this number returns false
    // instead of running it twice.
    const Pending p = it.value();
    m_pending.erase(it);
    // "YES" accepts and any other word declines, in both cases with an empty text. The other kinds
    // accept whatever is given, even an empty text.
    if (p.kind == ChatAsk::Kind::YesNo)
        p.answer(text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0, QString());
    else
        p.answer(true, text);
    return true;
}

bool TraceSink::cancel(int id)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return false;
    const Pending p = it.value();
    m_pending.erase(it);
    // Reports a refusal, which the asker can tell apart from an accepted empty text.
    p.answer(false, QString());
    return true;
}

void TraceSink::linkReceived(const QString& link)
{
    emitLine({QStringLiteral("link"), link});
}

void TraceSink::lineSent(int index, const QString& line)
{
    emitLine({QStringLiteral("sent"), QString::number(index), line});
}

void TraceSink::windowClosed(ChatWindowModel& w)
{
    // The active window is remembered by plain pointer, so it is forgotten here before the model
    // can go away.
    if (m_active == &w)
        m_active = nullptr;
    emitLine({QStringLiteral("close"), QString::number(w.Index), w.Channel});
}

void TraceSink::notify(int index, const QString& tag, const QString& title, const QString& text)
{
    emitLine({QStringLiteral("notify"), QString::number(index), tag, title, text});
}

void TraceSink::statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey)
{
    emitLine({QStringLiteral("status"), QString::number(n), text, tooltip, pictureKey});
}

void TraceSink::trayBlink(bool blinkPicture)
{
    // Written as 1 or 0.
    emitLine({QStringLiteral("blink"), QString::number(int(blinkPicture))});
}

void TraceSink::echoActive(const QString& line)
{
    emitLine({QStringLiteral("echo"), line});
}

void TraceSink::ctcp(int index, const QString& text, const QString& sourceNick, const QString& extra)
{
    // The message text is moved to the end, behind the nick and the extra field, unlike the
    // parameter order.
    emitLine({QStringLiteral("ctcp"), QString::number(index), sourceNick, extra, text});
}

} // namespace tavik::chat
