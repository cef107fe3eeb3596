// Fuzz driver of the IRC tokenizer, line framing and the chat core's parser and handlers.
//
// Without libFuzzer it runs a deterministic loop: lines from a seed corpus (the "<" lines of
// tests/data/irc/*.irc), mutated by a fixed-seed generator, fed in random chunks to a chat core
// whose questions are answered at once and whose windows are closed at random. Built with
// -DTAVIK_LIBFUZZER and -fsanitize=fuzzer it is a libFuzzer target instead.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/irc/IrcLine.h"
#include "chat/networks/IrcNetwork.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

using namespace tavik;
using namespace tavik::chat;

namespace {

class FuzzSink : public NullChatSink {
public:
    ChatWindowModel* active = nullptr;
    int asks = 0;
    ChatWindowModel* activeWindow() override { return active; }
    void windowClosed(ChatWindowModel& w) override
    {
        // The core destroys closed windows, so the pointer must be dropped here or activeWindow()
        // would hand out a dead one.
        if (active == &w)
            active = nullptr;
    }
    void ask(const ChatAsk&, std::function<void(bool, const QString&)> answer) override
    {
        // The answer is given before ask() returns, so the core is re-entered in the middle of its
        // question. Question 1 gets false with "nick1", question 2 gets true with "nick2", and so
        // on in turn.
        ++asks;
        answer(asks % 2 == 0, QStringLiteral("nick%1").arg(asks));
    }
};

// One chat core with everything it needs, on settings in a temporary folder. The member order
// matters: later members are built from earlier ones, and destruction runs backwards, so the core
// goes before the sink and the context, and the folder goes last.
struct Rig : SendSeam {
    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), dir.filePath(QStringLiteral("machine.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys reg{store, protect};
    platform::NullPrompts prompts;
    ChatContext ctx{data, reg, prompts};
    FuzzSink sink;
    std::unique_ptr<ChatCore> core;
    qsizetype sent = 0;

    Rig()
    {
        // Two networks, because the callers of feed() pass index 0 or 1.
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {QStringLiteral("ann"), QStringLiteral("bob")};
        ctx.settings.Alternate1 = QStringLiteral("ann_");
        ctx.settings.QueryServers = true;
        core = std::make_unique<ChatCore>(ctx, sink);
        core->setSendSeam(this);
    }
    void sendLine(int, const QString& line) override
    {
        // Aborting stops the run at the input that caused it, in release builds too.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
            std::abort(); // a line end or NUL inside a sent line
        ++sent;
    }

    void feed(int index, const QByteArray& bytes, std::mt19937& rng)
    {
        // Windows are picked after the bytes have run, since those may open or close some.
        core->ChatExecute(index, bytes);
        const auto& ws = core->windows().all();
        // Without a window there is nothing to pick, and the modulo below would divide by zero.
        if (!ws.empty()) {
            const size_t pick = rng() % ws.size();
            // Three of the eight values act: make the picked window active, make none active, or
            // close the picked one. The other five leave the windows alone.
            switch (rng() % 8) {
            case 0:
                sink.active = ws[pick].get();
                break;
            case 1:
                sink.active = nullptr;
                break;
            case 2:
                core->closeWindow(ws[pick].get());
                break;
            default:
                break;
            }
        }
    }
};

void exerciseTokenizer(const QString& line)
{
    const IrcLine l = parseIrcLine(line);
    // Runs from -1 to one past the argument count, so reads beyond both ends are tried as well.
    for (int i = -1; i <= l.argCount() + 1; ++i) {
        (void)l.word(i);
        (void)l.arg(i);
        (void)l.lastParam(i);
    }
}

#ifndef TAVIK_LIBFUZZER
QByteArray mutate(QByteArray line, std::mt19937& rng, const QList<QByteArray>& corpus)
{
    // An array of single characters rather than a string, so the NUL in the middle counts as a
    // choice and sizeof gives the exact number of entries.
    static const char specials[] = {'\r', '\n', '\0', ':', ' ', '!', '@', '#', '&', '+', '-', '=', ',', '(', ')', '\x01', '\xff'};
    // Zero to five edits, so some lines go through unchanged.
    const int edits = int(rng() % 6);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the length, which lets an insert append; the overwrite below has
        // to rule that value out.
        const qsizetype at = line.isEmpty() ? 0 : qsizetype(rng() % size_t(line.size() + 1));
        switch (rng() % 7) {
        case 0:
            line.insert(at, specials[rng() % sizeof specials]);
            break;
        case 1:
            if (at < line.size())
                line[at] = char(rng() & 0xff);
            break;
        case 2:
            line.truncate(at);
            break;
        case 3:
            line.remove(at, qsizetype(rng() % 8));
            break;
        case 4:
            // Splices a whole corpus line into this one, which puts a second command in the middle
            // of the first.
            line.insert(at, corpus.at(qsizetype(rng() % size_t(corpus.size()))));
            break;
        case 5:
            line.insert(at, QByteArray(qsizetype(rng() % 64), char('a' + rng() % 26)));
            break;
        default:
            // The numbers run from -2147483647 to 2147483648, the last being one more than a
            // signed 32-bit integer holds.
            line.insert(at, QByteArray::number(qlonglong(rng()) - 0x7fffffffLL));
            break;
        }
    }
    return line;
}

QList<QByteArray> loadCorpus(const QString& folder)
{
    QList<QByteArray> corpus;
    const QDir dir(folder);
    // Sorting by name keeps the corpus order the same on each run, which the fixed seed relies on
    // to repeat its picks.
    for (const QString& name : dir.entryList({QStringLiteral("*.irc")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("< "))
                corpus.append(l.mid(2));
    }
    // The fallback line keeps the corpus from being empty; the random picks take a modulo by its
    // size.
    if (corpus.isEmpty())
        corpus.append(":srv 001 ann :Welcome");
    return corpus;
}

#endif

} // namespace

#ifdef TAVIK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // These are static because QCoreApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "irc_fuzz";
    static char* argv[] = {name, nullptr};
    // The corpus replay brings its own application; libFuzzer does not. The rig is never destroyed,
    // so no chat core outlives its application's teardown.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static Rig* rig = new Rig;
    // Seeding from the size makes the same input draw the same window actions each time.
    std::mt19937 rng{static_cast<std::uint32_t>(size)};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    exerciseTokenizer(QString::fromLatin1(bytes));
    // The parity of the size picks the network: 5 bytes go to network 1. The added line end
    // completes the last line, so it is handled in this call instead of waiting for the next
    // input.
    rig->feed(int(size % 2), bytes + "\r\n", rng);
    return 0;
}
#else
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    long iterations = 20000;
    QString corpusDir = QStringLiteral(TAVIK_CORPUS_DIR);
    // Options are read in pairs, so a last option without a value is ignored. A count that isn't a
    // number becomes 0, which skips the loop and leaves the final feed.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--iterations"))
            iterations = args.at(i + 1).toLong();
        else if (args.at(i) == QLatin1String("--corpus"))
            corpusDir = args.at(i + 1);
    }
    const QList<QByteArray> corpus = loadCorpus(corpusDir);
    std::mt19937 rng(20261216);
    auto rig = std::make_unique<Rig>();
    long long sent = 0;
    QByteArray chunk;
    for (long n = 0; n < iterations; ++n) {
        // With 20000 iterations this happens at n = 4999, 9999, 14999 and 19999. The count is
        // added first because it is lost with the old rig.
        if (n % 5000 == 4999) {
            sent += rig->sent;
            rig = std::make_unique<Rig>(); // fresh state now and then
        }
        const QByteArray line = mutate(corpus.at(qsizetype(rng() % size_t(corpus.size()))), rng, corpus);
        exerciseTokenizer(QString::fromLatin1(line));
        chunk += line;
        // One line in four gets no end and so runs into the next one; the others end in a bare LF
        // or in CR LF.
        if (rng() % 4 != 0)
            chunk += (rng() % 3 == 0) ? "\n" : "\r\n";
        // The size limit keeps the chunk from growing for long when the draw doesn't come up.
        if (rng() % 3 == 0 || chunk.size() > 4096) {
            // Cut the chunk at a random point: the rest goes with the next one.
            const qsizetype cut = chunk.isEmpty() ? 0 : qsizetype(rng() % size_t(chunk.size() + 1));
            rig->feed(int(rng() % 2), chunk.left(cut), rng);
            chunk = chunk.mid(cut);
        }
    }
    // The added line end completes whatever was still waiting in the chunk.
    rig->feed(0, chunk + "\r\n", rng);
    sent += rig->sent;
    std::printf("irc_fuzz: %ld inputs, %lld lines sent, clean\n", iterations, sent);
    return 0;
}
#endif
