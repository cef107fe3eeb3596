/*
 * Runs a file of messages through a table's dispatcher in one pass and writes the log and the
 * final table state. Options are parsed first; then the input is read, the outputs opened, and a
 * table built with a null view and fake links. Seats, the dealer and card records are set up
 * before the first message, since the messages act on them. The dump follows the last message.
 */
#include "Replay.h"

#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/dump/CardRecordLines.h"
#include "session/dump/TableDump.h"
#include "dealer/messages/DealerEngine.h"
#include "session/links/Dealer.h"
#include "session/testing/FakeSessionLinks.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/view/NullView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/features/FeatureFlags.h"
#include "platform/Clock.h"

#include <QFile>
#include <QTextStream>

#include <memory>

namespace tavik::tools {

namespace {

// Fails just when the file cannot be opened. A closing newline yields one more empty entry:
// "a\nb\n" gives "a", "b" and "", which the replay loop skips as blank.
bool readLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return true;
}

// A destination of lines: standard output, a file, or nowhere.
class Sink {
public:
    explicit Sink(const QString& target)
    {
        // QFile does not close a FILE handle it was given, so standard output stays usable after
        // the sink is gone.
        if (target == u"-")
            file_ = std::make_unique<QFile>(), ok_ = file_->open(stdout, QIODevice::WriteOnly);
        else if (!target.isEmpty())
            file_ = std::make_unique<QFile>(target), ok_ = file_->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // An empty target has no file and counts as fine; just a failed open is an error.
    bool ok() const { return ok_ || !file_; }
    void write(const QString& line)
    {
        if (file_ && ok_) {
            file_->write((line + QLatin1Char('\n')).toUtf8());
            // Flushed line by line, so the lines before a crash are already out.
            file_->flush();
        }
    }

private:
    std::unique_ptr<QFile> file_;
    bool ok_ = false;
};

// Accepts 0 to 99: "12" passes, while "-1", "100" and "x" fail. out is overwritten even on
// failure, so callers must test the result first.
bool toInt(const QString& text, int& out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= 0 && out <= 99;
}

} // namespace

// A null string means success. Options may stand before or after the message file, and a repeated
// one replaces the earlier value: "--seats 2 --seats 4" leaves 4.
QString parseReplayOptions(const QStringList& args, ReplayOptions& o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 >= args.size())
                return false;
            // Moves i onto the value, so the loop's own step then passes it: with "--seats 4 f", i
            // goes from 0 to 1 here and the next round reads "f".
            out = args[++i];
            return true;
        };
        QString v;
        if (a == u"--local") {
            o.local = true;
        } else if (a == u"--data") {
            if (!value(o.dataDir))
                return QStringLiteral("--data needs a folder");
        } else if (a == u"--cards") {
            if (!value(o.cards))
                return QStringLiteral("--cards needs a file");
        } else if (a == u"--dump") {
            if (!value(o.dump))
                return QStringLiteral("--dump needs a file or -");
        } else if (a == u"--log") {
            if (!value(o.log))
                return QStringLiteral("--log needs a file or -");
        } else if (a == u"--seats" || a == u"--spectators" || a == u"--local-seat") {
            int n = 0;
            if (!value(v) || !toInt(v, n))
                return a + QStringLiteral(" needs a number from 0 to 99");
            (a == u"--seats" ? o.seats : a == u"--spectators" ? o.spectators : o.localSeat) = n;
        } else if (a.startsWith(u"--")) {
            // Tested after the known options and before the file name, so a mistyped option is
            // reported instead of being taken as the message file.
            return QStringLiteral("unknown option ") + a;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            return QStringLiteral("one message file only");
        }
    }
    if (o.file.isEmpty())
        return QStringLiteral("no message file");
    return QString();
}

// Returns 1 when an input cannot be read or an output cannot be opened, otherwise 0. The outcome
// of single messages does not change the code.
int runReplay(const ReplayOptions& o)
{
    QStringList messages;
    if (!readLines(o.file, messages)) {
        std::fprintf(stderr, "tavik-node: cannot read %s\n", qPrintable(o.file));
        return 1;
    }
    QStringList cardLines;
    if (!o.cards.isEmpty() && !readLines(o.cards, cardLines)) {
        std::fprintf(stderr, "tavik-node: cannot read %s\n", qPrintable(o.cards));
        return 1;
    }
    // Opening truncates, so this waits until both inputs are read; an unreadable input leaves
    // earlier output files as they were.
    Sink logSink(o.log);
    // When both options give the same text, such as "-", one sink serves both and the dump follows
    // the log. Two QFile objects on one file would overwrite each other.
    Sink dumpSink(o.dump == o.log ? QString() : o.dump);
    Sink& dumpTo = o.dump == o.log ? logSink : dumpSink;
    if (!logSink.ok() || !dumpSink.ok()) {
        std::fputs("tavik-node: cannot write the log or the dump\n", stderr);
        return 1;
    }
    // Holds logSink by reference, so the sink is declared before the objects that log through it
    // and outlives them.
    const foundation::LogLine log = [&logSink](const QString& line) { logSink.write(line); };

    foundation::ScreenScale screen;
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng; // a replay draws no random numbers
    session::model::TableState table(screen, traits, rng);
    session::view::NullView view(log);
    session::links::FakeSessionLinks links;
    dealer::DealerEngine dealer({nullptr, nullptr, log});
    foundation::PlainTexts plain;
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records(nullServices);
    session::apply::PlainTableTexts texts(plain);
    session::dispatch::TableStack stack({table, view, view, links, dealer, texts, plain, flags, clock, log, &records,
                                         nullptr});
    // Numbered texts go through the dispatcher as table lines, as the language texts send them.
    texts.setSender([&stack](foundation::TextId id, int target, const QStringList& args) {
        // Number 12 for target 3 with arguments a and b becomes "=H;T=·12:3:a:b". The sender is
        // set after the stack is built, because the stack itself takes texts.
        QString message = QStringLiteral("=H;T=") + QChar(0x00B7) + QString::number(id.value) + QLatin1Char(':')
            + QString::number(target);
        for (const QString& a : args)
            message += QLatin1Char(':') + a;
        stack.execute(message);
    });

    // The limit is a highest index, not a count, and is raised only when too low: with a highest
    // index of 3, six seats (6 > 4) set it to 5.
    if (o.seats > table.MaxPlayerIndex() + 1)
        table.SetMaxPlayerIndex(o.seats - 1);
    if (o.spectators > table.MaxSpectatorIndex() + 1)
        table.SetMaxSpectatorIndex(o.spectators - 1);
    for (int s = 0; s < o.seats; ++s) {
        if (auto* p = table.LoadPlayer(s))
            p->Name = QStringLiteral("Player %1").arg(s + 1);
    }
    for (int s = 0; s < o.spectators; ++s) {
        if (auto* p = table.LoadSpectator(s))
            p->Name = QStringLiteral("Spectator %1").arg(s + 1);
    }
    table.LocalSeat = static_cast<qint16>(o.localSeat);
    // The stack was built with the dealer, so the dealer can be given the stack's core only now.
    dealer.bind(stack.core, links);
    dealer.DealerReset();

    // Loaded ahead of the messages, so the cards they name already have their records and traits.
    session::dump::loadCardRecordLines(cardLines, stack.parse, records, &traits);

    const session::proto::Origin origin =
        o.local ? session::proto::Origin() : session::proto::Origin(foundation::Origin::FromHost);
    for (const QString& line : messages) {
        // Just "# " or a lone "#" marks a comment; a line such as "#1" is still dispatched.
        if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("# ")) || line == u"#")
            continue;
        stack.execute(line, origin);
    }
    for (const QString& line : session::dump::dumpTable(table, &stack.core))
        dumpTo.write(line);
    return 0;
}

} // namespace tavik::tools
