// Speed of the IRC receiving path of TavikChat.
//
//   bench_irc_parse [transcript]
//   bench_irc_parse --write FILE    writes the generated transcript and ends
//   bench_irc_parse --lines N       generates N lines instead of 1,000,000 (for profiling)
//
// Reads a transcript of received bytes (busy_channel.log beside this file is one, recorded from
// ngircd on loopback by capture.py), or without one generates a busy channel of 1,000,000 lines:
// at least 5,000 distinct nicks, NAMES replies, JOIN/PART/QUIT/NICK/MODE churn and PRIVMSG
// traffic. It feeds the transcript in 4 KiB chunks twice: to the tokenizer alone (framing,
// decoding, tokenizing) and to the whole path (framing, tokenizer, ChatCore, window models, a
// null sink). Then it builds one channel from 100,000 JOINs of distinct nicks and empties it with
// 100,000 PARTs. It prints lines per second by wall time and by user CPU time of the thread (which
// a loaded machine disturbs less) and the peak resident size. The heap is touched before timing
// (BENCH_WARM_MB, default 160).
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/irc/IrcLine.h"
#include "chat/irc/IrcText.h"
#include "chat/irc/LineFramer.h"
#include "chat/networks/IrcNetwork.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <random>
#include <vector>
#include <sys/resource.h>

using namespace tavik;
using namespace tavik::chat;

namespace {

constexpr qsizetype kChunk = 4096;

// User CPU time of this thread: what the code costs, without the kernel's page faults and
// without the waits of a loaded machine.
double userSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Timing timed(F&& f)
{
    QElapsedTimer t;
    const double c0 = userSeconds();
    t.start();
    f();
    return {double(t.nsecsElapsed()) / 1e9, userSeconds() - c0};
}

// Touches a heap of the given size once and keeps it, so the timed parts reuse memory instead of
// faulting fresh pages in (on some virtual machines a page fault costs a hundred microseconds).
void warmHeap(size_t bytes)
{
    mallopt(M_TRIM_THRESHOLD, int(bytes * 2));
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    std::vector<void*> blocks;
    for (size_t done = 0; done < bytes; done += 1 << 20) {
        void* p = std::malloc(1 << 20);
        std::memset(p, 1, 1 << 20);
        blocks.push_back(p);
    }
    for (void* p : blocks)
        std::free(p);
}

// A busy channel: the recorder "me" joins #busy, gets the names of its members in blocks, then
// lines come as a busy network sends them.
QByteArray generateTranscript(qsizetype lineCount, int& distinctNicks)
{
    std::mt19937 rng(20240501);
    QByteArray out;
    out.reserve(lineCount * 80);
    qsizetype lines = 0;
    const auto line = [&](const QByteArray& l) {
        out += l;
        out += "\r\n";
        ++lines;
    };
    line(":irc.example 001 me :Welcome to the Example network me!~tavikchat@10.0.0.1");
    line(":irc.example 005 me CHANTYPES=# PREFIX=(qaohv)~&@%+ CASEMAPPING=rfc1459 CHANMODES=beI,k,l,imnpst :are supported");
    line(":irc.example 376 me :End of MOTD");
    line(":me!~tavikchat@10.0.0.1 JOIN :#busy");

    int serial = 0;
    QList<QByteArray> inside;  // nicks in the channel
    QList<QByteArray> outside; // nicks that left and may come back
    const auto freshNick = [&] {
        static const char* stems[] = {"Guest", "card", "Dealer", "ace", "Knave", "joker", "Rook", "[bot]", "Spade", "heart"};
        return QByteArray(stems[rng() % 10]) + QByteArray::number(++serial);
    };
    const auto host = [&](const QByteArray& nick) { return nick + "!~" + nick.left(8) + "@host" + QByteArray::number(qHash(nick) % 997) + ".example"; };
    for (int i = 0; i < 3000; ++i)
        inside.append(freshNick());
    const auto names = [&] {
        for (qsizetype at = 0; at < inside.size(); at += 60) {
            QByteArray l = ":irc.example 353 me = #busy :";
            for (qsizetype k = at; k < qMin(at + 60, inside.size()); ++k) {
                // Most members have no status; a member keeps the status it has.
                static const char* symbols[] = {"", "", "", "", "", "", "", "", "", "", "", "", "+", "+", "+", "@", "@", "%", "&", "~"};
                l += symbols[qHash(inside.at(k)) % 20] + inside.at(k) + ' ';
            }
            line(l);
        }
        line(":irc.example 366 me #busy :End of /NAMES list.");
    };
    names();

    static const char* words[] = {"deal", "me", "in", "who", "has", "the", "ace", "of", "spades", "shuffle", "again",
                                  "good", "game", "well", "played", "next", "round", "starts", "now", "lol"};
    qsizetype events = 0;
    while (lines < lineCount) {
        const unsigned roll = rng() % 1000;
        if (roll < 780 && !inside.isEmpty()) {
            const QByteArray& who = inside.at(qsizetype(rng() % size_t(inside.size())));
            QByteArray text;
            const int n = 3 + int(rng() % 12);
            for (int w = 0; w < n; ++w)
                text += QByteArray(w ? " " : "") + words[rng() % 20];
            line(":" + host(who) + " PRIVMSG #busy :" + text);
        } else if (roll < 840) {
            QByteArray nick;
            if (!outside.isEmpty() && rng() % 2) {
                const qsizetype at = qsizetype(rng() % size_t(outside.size()));
                std::swap(outside[at], outside.last());
                nick = outside.takeLast();
            } else {
                nick = freshNick();
            }
            line(":" + host(nick) + " JOIN :#busy");
            inside.append(nick);
        } else if (roll < 870 && inside.size() > 100) {
            const QByteArray nick = inside.takeAt(qsizetype(rng() % size_t(inside.size())));
            line(":" + host(nick) + " PART #busy :see you");
            outside.append(nick);
        } else if (roll < 900 && inside.size() > 100) {
            const QByteArray nick = inside.takeAt(qsizetype(rng() % size_t(inside.size())));
            line(":" + host(nick) + " QUIT :Quit: leaving");
            outside.append(nick);
        } else if (roll < 930 && !inside.isEmpty()) {
            const qsizetype at = qsizetype(rng() % size_t(inside.size()));
            const QByteArray renamed = freshNick();
            line(":" + host(inside.at(at)) + " NICK :" + renamed);
            inside[at] = renamed;
        } else if (roll < 950 && inside.size() > 2) {
            const QByteArray& a = inside.at(qsizetype(rng() % size_t(inside.size())));
            const QByteArray& b = inside.at(qsizetype(rng() % size_t(inside.size())));
            line(":ChanServ!service@services.example MODE #busy +o-v " + a + ' ' + b);
        } else if (roll < 990) {
            line(":irc.example NOTICE #busy :server notice number " + QByteArray::number(lines));
        } else {
            line("PING :irc.example");
        }
        // Someone asks for the names now and then.
        if (++events % 100000 == 0)
            names();
    }
    distinctNicks = serial;
    return out;
}

QByteArray joinsAndParts(int count)
{
    QByteArray out = ":irc.example 001 me :Welcome\r\n:me!~u@h JOIN :#huge\r\n";
    for (int i = 0; i < count; ++i)
        out += ":nick" + QByteArray::number(i) + "!~u@h JOIN :#huge\r\n";
    for (int i = 0; i < count; ++i)
        out += ":nick" + QByteArray::number(i) + "!~u@h PART #huge :bye\r\n";
    return out;
}

struct Rig : SendSeam {
    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), dir.filePath(QStringLiteral("machine.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys reg{store, protect};
    platform::NullPrompts prompts;
    ChatContext ctx{data, reg, prompts};
    NullChatSink sink;
    std::unique_ptr<ChatCore> core;
    qsizetype sent = 0;

    Rig()
    {
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {QStringLiteral("me")};
        core = std::make_unique<ChatCore>(ctx, sink);
        core->setSendSeam(this);
    }
    void sendLine(int, const QString&) override { ++sent; }
    void feed(const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
            core->ChatExecute(0, bytes.mid(at, kChunk));
    }
};

void report(const char* what, qsizetype lines, const Timing& t)
{
    std::printf("%-22s %9lld lines  %7.3f s wall  %9.0f lines/s wall  %7.3f s user  %9.0f lines/s user\n", what,
                static_cast<long long>(lines), t.wall, t.wall > 0 ? double(lines) / t.wall : 0.0, t.cpu,
                t.cpu > 0 ? double(lines) / t.cpu : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QByteArray transcript;
    qsizetype generatedLines = 1000000;
    if (args.size() > 2 && args.at(1) == QLatin1String("--lines")) {
        generatedLines = qMax(1000, args.at(2).toInt());
    } else if (args.size() > 2 && args.at(1) == QLatin1String("--write")) {
        int nicks = 0;
        QFile f(args.at(2));
        if (!f.open(QIODevice::WriteOnly) || f.write(generateTranscript(1000000, nicks)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        return 0;
    }
    if (args.size() == 2) {
        QFile f(args.at(1));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
            return 1;
        }
        transcript = f.readAll();
        std::printf("transcript %s\n", qPrintable(args.at(1)));
    } else {
        int nicks = 0;
        transcript = generateTranscript(generatedLines, nicks);
        std::printf("generated busy channel: %d distinct nicks\n", nicks);
    }

    warmHeap(size_t(qEnvironmentVariableIntValue("BENCH_WARM_MB") > 0 ? qEnvironmentVariableIntValue("BENCH_WARM_MB") : 160) << 20);

    // Tokenizer alone.
    qsizetype tokenized = 0;
    qsizetype checksum = 0;
    const Timing tok = timed([&] {
        LineFramer framer;
        for (qsizetype at = 0; at < transcript.size(); at += kChunk) {
            const FramedLines lines = framer.feed(transcript.mid(at, kChunk));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const IrcLine l = parseIrcLine(IrcText::decode(lines.at(i)));
                checksum += l.params.size();
                ++tokenized;
            }
        }
    });
    report("tokenizer alone", tokenized, tok);

    // The whole path.
    qsizetype sent = 0;
    {
        Rig rig;
        const Timing whole = timed([&] { rig.feed(transcript); });
        report("whole path", tokenized, whole);
        sent = rig.sent;
        const ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#busy"));
        std::printf("%-22s %lld nicks in #busy at the end, %lld lines sent\n", "", static_cast<long long>(w ? w->nicks().size() : 0),
                    static_cast<long long>(sent));
    }

    // One channel of 100,000 distinct nicks.
    {
        // A shorter transcript (profiling) gets a smaller channel.
        const int kHuge = int(qMin<qsizetype>(100000, generatedLines / 10));
        const QByteArray huge = joinsAndParts(kHuge);
        Rig rig;
        const QByteArray joins = huge.left(huge.indexOf(":nick0!~u@h PART"));
        const QByteArray parts = huge.mid(joins.size());
        qsizetype peak = 0;
        const Timing join = timed([&] { rig.feed(joins); });
        if (const ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#huge")))
            peak = w->nicks().size();
        const Timing part = timed([&] { rig.feed(parts); });
        report(qPrintable(QStringLiteral("%L1 JOINs").arg(kHuge)), kHuge, join);
        report(qPrintable(QStringLiteral("%L1 PARTs").arg(kHuge)), kHuge, part);
        const ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#huge"));
        std::printf("%-22s %lld nicks after the joins, %lld after the parts\n", "", static_cast<long long>(peak),
                    static_cast<long long>(w ? w->nicks().size() : -1));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS %ld KiB (checksum %lld)\n", usage.ru_maxrss, static_cast<long long>(checksum));
    return 0;
}
