/*
 * Turns expression lines from standard input into value lines on standard output until the input
 * ends. runEval parses the options and takes one of two paths: with a seat count, evalOnTable
 * builds a table and runs the real script functions; otherwise the lines go to a host without
 * functions or to the stub host. Either way the host is built once before the loop and serves all
 * lines, and its cut mark is read right after evaluate. Values and dispatched messages go to
 * standard output, logs and calls to standard error.
 */
#include "Eval.h"

#include "Node.h"

#include "dealer/script/DealerFunctions.h"
#include "dealer/script/Evaluator.h"
#include "dealer/script/StubHost.h"
#include "dealer/timer/DealerTimer.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace tavik::tools {

namespace {

using dealer::script::Value;

// No functions at all: every call is empty.
class NoFunctions final : public dealer::script::ScriptHost {
public:
    explicit NoFunctions(int localSeat)
        : localSeat_(localSeat)
    {
    }
    Value call(const QString&, const QString&, int) override { return Value(); }
    int localSeat() const override { return localSeat_; }
    void log(const QString& line) override { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }

private:
    int localSeat_;
};

// Accepts whole numbers from -1 to 99: "-1" passes, "100" and "2x" do not. The out value is
// written even on failure, so callers use it only after true.
bool toSeat(const QString& text, int& out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= -1 && out <= 99;
}

void logLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QString valueLine(const Value& v)
{
    if (v.isDone())
        return QStringLiteral("Done");
    // A value with an empty text form gives its kind alone, with no trailing space.
    const QString text = v.textForm();
    const QString kind = dealer::script::kindName(v.kind());
    return text.isEmpty() ? kind : kind + u' ' + text;
}

// The value line, or the word that the evaluation was cut by its budget.
QString resultLine(const Value& v, const dealer::script::ScriptHost& host)
{
    // The cut mark belongs to the host's latest evaluation, so this must run before the next
    // evaluate, with the same host.
    return host.lastCut() ? QStringLiteral("Cut: too much work") : valueLine(v);
}

void printLine(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Piped output is block-buffered, so without the flush a program that waits for each answer
    // could hang.
    std::fflush(stdout);
}

// The script functions' services on the eval table: each message printed as "> " and applied,
// card titles from the machine's records, texts on standard error; there is no window, socket,
// card database or draft here, which a line on standard error says.
class EvalServices final : public dealer::script::FunctionServices {
public:
    explicit EvalServices(Machine& m)
        : m_(m)
    {
    }

    void execute(const QString& message) override
    {
        // Printed before it is applied, so the message comes ahead of any output that applying it
        // causes.
        printLine(QStringLiteral("> ") + message);
        m_.stack.execute(message, std::nullopt);
    }
    QString cardTitle(qint32 cardId) override
    {
        const auto info = m_.records.GetCardInfo(cardId);
        // An id without a record gives an empty title.
        return info ? info->CardTitle : QString();
    }
    void sendText(const QString& id, const QStringList& args) override
    {
        std::fprintf(stderr, "text %s %s\n", id.toUtf8().constData(), args.join(u',').toUtf8().constData());
    }
    void cardAttack(qint32 cardNumber, qint32) override
    {
        logLine(QStringLiteral("SETCARDSTATE: no table window for card %1").arg(cardNumber));
    }
    void sleep(int rounds) override { logLine(QStringLiteral("SLEEP: no sockets for %1 rounds").arg(rounds)); }
    void log(const QString& line) override { logLine(line); }
    void dealCardSets() override { logLine(QStringLiteral("DEALERLOADDECK: card-set dealing is not available")); }
    void openDraftChooser() override { logLine(QStringLiteral("SELECTDRAFT: no set chooser")); }
    void rotateDraftDecks(const QString& direction) override { logLine(QStringLiteral("ROTATEDECKS ") + direction); }
    void dealDraftRound() override { logLine(QStringLiteral("NEXTROUND: no draft")); }

private:
    // Not owned: the machine must outlive the services, which evalOnTable ensures by declaring it
    // first.
    Machine& m_;
};

// A fresh table of `seats` players ("Player 1" ...) with a dealer: the real script functions,
// each message they dispatch printed as "> " and the message before the value line.
int evalOnTable(int seats, int localSeat, std::optional<int> seat, const QStringList& gameInfo)
{
    Machine m(Options{});
    // Seats count from 0 and names from 1: with 3 seats, seat 2 is "Player 3".
    for (int s = 0; s < seats; ++s)
        m.table.LoadPlayer(s)->Name = QStringLiteral("Player %1").arg(s + 1);
    m.table.LocalSeat = static_cast<qint16>(localSeat);
    m.dealer.DealerReset();
    for (const QString& entry : gameInfo) {
        // Splits at the first '=', so "pot=a=b" stores "a=b" under "POT". runEval lets in only
        // entries with an '='.
        const qsizetype eq = entry.indexOf(u'=');
        m.dealer.state().GameInfo.insert(entry.left(eq).toUpper(), entry.mid(eq + 1));
    }
    EvalServices services(m);
    dealer::timer::DealerTimer timer(m.clock, services);
    dealer::script::DealerFunctions functions({m.dealer.state(), m.table, timer, m.table.Random(), services});
    std::string line;
    while (std::getline(std::cin, line)) {
        // getline leaves the '\r' of a CRLF line ending, which would otherwise become part of the
        // expression.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const Value v = dealer::script::evaluate(QString::fromUtf8(line.data(), qsizetype(line.size())), seat, functions);
        printLine(resultLine(v, functions));
    }
    return 0;
}

} // namespace

int runEval(const QStringList& args)
{
    std::optional<int> seat;
    int localSeat = 0;
    bool stub = false;
    int seats = 0;
    QStringList bindings;
    QStringList gameInfo;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Fresh for each argument. An option whose value is missing or refused matches no branch
        // and ends in the usage text with exit code 2.
        int n = 0;
        if (a == u"--stub") {
            stub = true;
        } else if (a == u"--seat" && i + 1 < args.size() && toSeat(args[i + 1], n)) {
            seat = n;
            ++i;
        } else if (a == u"--local-seat" && i + 1 < args.size() && toSeat(args[i + 1], n)) {
            localSeat = n;
            ++i;
        } else if (a == u"--bind" && i + 1 < args.size() && args[i + 1].contains(u'=')) {
            bindings.append(args[++i]);
        } else if (a == u"--seats" && i + 1 < args.size() && toSeat(args[i + 1], n) && n >= 1 && n <= 10) {
            seats = n;
            ++i;
        } else if (a == u"--gameinfo" && i + 1 < args.size() && args[i + 1].contains(u'=')) {
            gameInfo.append(args[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: tavik-node eval [--seat N] [--local-seat K] [--stub] [--bind NAME=EXPR]...\n"
                         "       tavik-node eval --seats N --local-seat K [--seat N] [--gameinfo KEY=VALUE]...\n");
            return 2;
        }
    }

    // A table takes precedence: --stub and --bind have no effect on this path.
    if (seats > 0)
        return evalOnTable(seats, localSeat, seat, gameInfo);

    dealer::script::StubHost stubHost(localSeat);
    NoFunctions plainHost(localSeat);
    // The cast gives both branches the common base type; the two host classes are unrelated, so
    // the conditional would not compile without it.
    dealer::script::ScriptHost& host = stub ? static_cast<dealer::script::ScriptHost&>(stubHost) : plainHost;
    // Bound even without --stub, but then plainHost evaluates and the bindings go unused.
    for (const QString& b : bindings) {
        const qsizetype eq = b.indexOf(u'=');
        stubHost.bind(b.left(eq), b.mid(eq + 1));
    }
    stubHost.setCallSink([](const QString& line) {
        std::fprintf(stderr, "call %s\n", line.toUtf8().constData());
        std::fflush(stderr);
    });

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString expression = QString::fromUtf8(line.data(), qsizetype(line.size()));
        // Marks where this line's log begins. If 3 lines are there before and 5 after, only
        // indexes 3 and 4 are printed. Without --stub nothing is added here, as plainHost writes
        // its log directly.
        const qsizetype logged = stubHost.logLines().size();
        const Value v = dealer::script::evaluate(expression, seat, host);
        for (qsizetype i = logged; i < stubHost.logLines().size(); ++i)
            std::fprintf(stderr, "%s\n", stubHost.logLines()[i].toUtf8().constData());
        std::printf("%s\n", resultLine(v, host).toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace tavik::tools
