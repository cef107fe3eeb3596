// Fuzz entry of the CTCP dispatcher and the CONTINUE codec.
//
// Every input line is one CTCP message: its first byte picks the network, the sender, the
// carrier and whether it goes through the IRC parser or straight to the dispatcher; the rest is
// the text. Sent lines must never hold a line end or NUL. The whole input is also split as one
// long reply and joined again, and must come back equal but for its line ends, NULs and markers.
#include "directory/ContinueCodec.h"
#include "directory/DirectoryCore.h"
#include "directory/Reassembler.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace tavik;
using namespace tavik::chat;

namespace {

class AnsweringSink : public NullChatSink {
public:
    void ask(const ChatAsk&, std::function<void(bool, const QString&)> answer) override { answer(true, QString()); }
};

struct Rig : SendSeam {
    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")),
                                  dir.filePath(QStringLiteral("machine.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys reg{store, protect};
    platform::NullPrompts prompts;
    ChatContext ctx{data, reg, prompts};
    AnsweringSink sink;
    std::unique_ptr<ChatCore> core;
    directory::DirectoryState state;
    std::unique_ptr<directory::DirectoryCore> dir8;

    Rig()
    {
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {QStringLiteral("ann"), QStringLiteral("ann")};
        core = std::make_unique<ChatCore>(ctx, sink);
        core->setSendSeam(this);
        core->setTimersRunning(false);
        state.createSharedTables();
        dir8 = std::make_unique<directory::DirectoryCore>(*core, state);
        dir8->dispatcher().registerServerVerb(QStringLiteral("TEST"),
                                              [](int, const QString&, const QString&, const QString&) {});
        core->ChatExecute(0, ":ann!a@h JOIN :#c\r\n:srv 353 ann = #c :ann @bob +vic\r\n:srv 366 ann #c :End\r\n");
    }
    void sendLine(int, const QString& line) override
    {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
            std::abort(); // a line end or NUL inside a sent line
    }
};

void roundTrip(const QString& payload)
{
    const auto split = directory::ContinueCodec::split(QStringLiteral("bob"), payload, 245, 1000, 999,
                                                       [](const QString& line) { return line.toUtf8(); });
    if (!split)
        return;
    const QStringList lines = split->lines.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0))
            || line.count(QChar(1)) != 2)
            std::abort(); // a line end, NUL or marker of the payload on the wire
        if (split->id != 0 && line.toUtf8().size() > 244)
            std::abort(); // a chunk line past the message length
    }
    if (split->id == 0)
        return;
    // Line ends, NULs and markers never reach the wire.
    QString expected = payload;
    expected.removeIf([](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() <= 1; });
    directory::Reassembler joiner;
    for (const QString& line : lines) {
        QString text = line.mid(line.indexOf(QStringLiteral(" :")) + 2);
        text.remove(QChar(1));
        const auto r = joiner.feed(0, QStringLiteral("bob"), text);
        if (r.outcome == directory::Reassembler::Outcome::Complete) {
            // Only a payload that itself begins with "DONE " ends at its first chunk.
            if (r.text != expected && !expected.startsWith(QLatin1String("DONE ")) && expected != QLatin1String("DONE"))
                std::abort();
            return;
        }
    }
    std::abort(); // no DONE line
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "ctcp_fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static const char* const nicks[] = {"bob", "vic", "zed", "ann"};

    Rig rig;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& raw : input.split('\n')) {
        if (raw.isEmpty())
            continue;
        const auto pick = std::uint8_t(raw.at(0));
        const int network = pick & 1;
        const QString nick = QString::fromLatin1(nicks[(pick >> 1) & 3]);
        const QString carrier = (pick & 8) ? QStringLiteral("NOTICE") : QStringLiteral("PRIVMSG");
        const QString text = QString::fromUtf8(raw.mid(1));
        if (pick & 16) {
            rig.dir8->dispatcher().process(network, text, nick, carrier);
        } else {
            const QString target = (pick & 32) ? QStringLiteral("#c") : QStringLiteral("ann");
            rig.core->ChatExecute(network,
                                  (QStringLiteral(":") + nick + QStringLiteral("!u@h ") + carrier + QLatin1Char(' ')
                                   + target + QStringLiteral(" :\x01") + text + QStringLiteral("\x01\r\n"))
                                      .toUtf8());
        }
        if (pick & 64)
            rig.state.ShowVersionReply = true;
    }
    roundTrip(QString::fromUtf8(input));
    return 0;
}
