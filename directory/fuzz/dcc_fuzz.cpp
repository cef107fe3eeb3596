// Deterministic fuzz driver over the DCC offer parser, the received-name rule and the DCC message
// forms: seed texts mutated by a fixed-seed generator. Run it in a TAVIK_SANITIZE build for
// AddressSanitizer and UndefinedBehaviorSanitizer. Any broken rule aborts with the input.
#include "directory/dcc/DccFormat.h"
#include "directory/dcc/DccOffer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace tavik::directory;

namespace {

// The seeds hold quoted names with blanks, folder parts, an unclosed quote, lower case, a negative
// address and the largest port and size, so a few edits already land near the limits of a field.
const char* const kSeeds[] = {
    "DCC SEND g.bin 2130706433 5000 1048576",
    "DCC SEND \"sp ace.bin\" 2130706433 5000 12",
    "DCC XMIT ../../x -1062731775 65535 4294967295",
    "DCC RESUME \"my file.bin\" 5000 1000",
    "DCC ACCEPT file.ext 5000 0",
    "DCC SEND ..\\evil host.example 1 1",
    "DCC SEND \"unclosed 1 2 3",
    "dcc send a/b/c.txt 0 0 0",
    "DCC CHAT chat 2130706433 5000",
};

// A brace list gets no terminating NUL, so sizeof is exactly 16 and the '\0' drawn from it is one
// of the pieces.
const char kPieces[] = {' ', '"', '/', '\\', '.', '-', '0', '9', '\x01', '\t', '\r', '\n', '\0', 'a', 'Z', '\x7f'};

QByteArray mutate(QByteArray text, std::mt19937& rng)
{
    // Between 0 and 5 edits; with 0 the seed reaches check() unchanged, which keeps well-formed
    // offers among the inputs.
    const int edits = int(rng() % 6);
    for (int e = 0; e < edits; ++e) {
        const int at = text.isEmpty() ? 0 : int(rng() % (text.size() + 1));
        switch (rng() % 5) {
        case 0:
            text.insert(at, kPieces[rng() % sizeof(kPieces)]);
            break;
        case 1:
            // at may equal the size, which is right for an insert but past the last byte for a
            // removal, hence the clamp.
            if (!text.isEmpty())
                text.remove(qMin(at, int(text.size()) - 1), 1 + int(rng() % 4));
            break;
        case 2:
            // The factor 0 to 2 takes the magnitude up to 8589934590, beyond 32 bits but well
            // inside qint64, so the product cannot overflow.
            text.insert(at, QByteArray::number(qint64(rng()) * ((rng() & 1) ? 1 : -1) * qint64(rng() % 3)));
            break;
        case 3:
            text.insert(at, char(rng() % 256));
            break;
        default:
            text.insert(at, QByteArray(" \"") + QByteArray(int(rng() % 5), 'x'));
            break;
        }
    }
    return text;
}

[[noreturn]] void broken(const char* rule, const QString& input)
{
    // Percent-encoding keeps the input on one line and stops a NUL inside it from cutting the %s
    // short.
    std::fprintf(stderr, "dcc_fuzz: %s broken by %s\n", rule, input.toUtf8().toPercentEncoding().constData());
    std::abort();
}

bool onWire(const QString& line)
{
    return line.contains(u'\r') || line.contains(u'\n') || line.contains(QChar(0));
}

void check(const QString& text)
{
    const auto offer = parseDccOffer(text);
    // Text that is no offer is tried as a name itself, so the name rules below run on every input.
    const QString safe = safeReceivedName(offer ? offer->name : text);
    if (safe.contains(u'/') || safe.contains(u'\\') || safe.contains(u'"') || safe == u"." || safe == u"..")
        broken("received name without folders", text);
    for (QChar c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            broken("received name without control characters", text);
    // Cleaning a cleaned name must change nothing, or the result would depend on how often the
    // rule was applied.
    if (safeReceivedName(safe) != safe)
        broken("received name stable", text);
    if (!offer)
        return;
    if (offeredName(offer->name).contains(u' '))
        broken("offered name without blanks", text);
    // Our own requests carry the name back as one word.
    if (!offer->name.isEmpty() && !offer->name.contains(u'"') && !offer->name.startsWith(u' ')
        && !offer->name.endsWith(u' ')) {
        const QStringList words = dccWords(quotedWord(offer->name));
        if (words != QStringList{offer->name} && !offer->name.contains(u"  "))
            broken("quoted name is one word", text);
    }
    // An empty address is accepted only when the fourth word is a number; a host name such as
    // host.example there must be kept.
    if (!offer->isResume() && offer->address.isEmpty() && !dccWords(text).value(3).isEmpty()) {
        bool numeric = false;
        dccWords(text).value(3).toLongLong(&numeric);
        if (!numeric)
            broken("address kept", text);
    }
    // Lines built from a peer's words hold no line end when the peer's text held none.
    if (!onWire(text)) {
        // at() has no fallback for a missing word, so this relies on a parsed offer having at
        // least five words.
        const QStringList words = dccWords(text);
        if (onWire(dccAcceptLine(QStringLiteral("bob"), words.at(2), words.at(3), words.at(4)))
            || onWire(dccResumeLine(QStringLiteral("bob"), offer->name, offer->port, offer->size)))
            broken("no line end on the wire", text);
    }
    // The CRLF between the two lines is replaced first; any line end or NUL still left came from
    // inside one of them.
    if (onWire(dccOfferLines(QStringLiteral("bob"), safe, QStringLiteral("h"), 1, offer->port, offer->size)
                   .replace(QStringLiteral("\r\n"), QStringLiteral(" "))))
        broken("offer lines split only between the two", text);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    long iterations = 100000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--iterations"))
            iterations = args.at(i + 1).toLong();
    std::mt19937 rng(20261218);
    for (long n = 0; n < iterations; ++n) {
        const QByteArray seed = kSeeds[rng() % std::size(kSeeds)];
        const QByteArray input = mutate(seed, rng);
        // Decoding as UTF-8 turns broken sequences into replacement characters, while Latin-1
        // keeps each byte as its own character.
        check((rng() & 1) ? QString::fromUtf8(input) : QString::fromLatin1(input));
    }
    std::printf("dcc_fuzz: %ld inputs, clean\n", iterations);
    return 0;
}
