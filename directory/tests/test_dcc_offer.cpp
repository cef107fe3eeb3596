#include "directory/dcc/DccFormat.h"
#include "directory/dcc/DccOffer.h"

#include <gtest/gtest.h>

using namespace tavik::directory;

TEST(DccOffer, ParsesWordsAddressesPortsAndSizes)
{
    const struct {
        const char* text;
        bool parsed;
        const char* kind;
        const char* name;
        const char* address;
        quint16 port;
        quint32 size;
    } cases[] = {
        {"DCC SEND g.bin 2130706433 5000 1048576", true, "SEND", "g.bin", "127.0.0.1", 5000, 1048576},
        {"dcc xmit g.bin 10.0.0.1 1 4294967295", true, "XMIT", "g.bin", "10.0.0.1", 1, 4294967295u},
        // Signed form of 192.168.0.1, a quoted name with blanks, a size one past 32 bits.
        {"DCC SEND \"sp ace.bin\" -1062731775 65535 4294967296", true, "SEND", "sp ace.bin", "192.168.0.1", 65535, 0},
        {"DCC SEND a.bin host.example 65536 -1", true, "SEND", "a.bin", "host.example", 0, 0},
        {"DCC SEND a.bin 1.2.3.4 0", true, "SEND", "a.bin", "1.2.3.4", 0, 0},
        {"DCC SEND a.bin 1.2.3.4 x 12x", true, "SEND", "a.bin", "1.2.3.4", 0, 0},
        {"DCC  SEND   b.bin  1.2.3.4  99  7", true, "SEND", "b.bin", "1.2.3.4", 99, 7},
        {"DCC RESUME \"my file.bin\" 5000 1000", true, "RESUME", "my file.bin", "", 5000, 1000},
        {"DCC ACCEPT g.bin 5000 1000", true, "ACCEPT", "g.bin", "", 5000, 1000},
        {"DCC SEND \"unclosed name 1 2 3", false, "", "", "", 0, 0},
        {"DCC SEND a.bin 1.2.3.4", false, "", "", "", 0, 0},
        {"XDCC SEND a.bin 1.2.3.4 5 6", false, "", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto offer = parseDccOffer(QString::fromUtf8(c.text));
        ASSERT_EQ(offer.has_value(), c.parsed);
        if (!offer)
            continue;
        EXPECT_EQ(offer->kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(offer->name, QString::fromUtf8(c.name));
        EXPECT_EQ(offer->address, QString::fromUtf8(c.address));
        EXPECT_EQ(offer->port, c.port);
        EXPECT_EQ(offer->size, c.size);
    }
}

TEST(DccOffer, ReceivedNamesKeepOnlyTheirLastComponent)
{
    const struct {
        QString offered;
        QString saved; // empty: refused
    } cases[] = {
        {QStringLiteral("sp ace.bin"), QStringLiteral("sp ace.bin")},
        {QStringLiteral("../../x"), QStringLiteral("x")},
        {QStringLiteral("..\\evil"), QStringLiteral("evil")},
        {QStringLiteral("a/b/c.txt"), QStringLiteral("c.txt")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral("dir/"), QString()},
        {QStringLiteral("\"q.bin\""), QStringLiteral("q.bin")},
        {QStringLiteral("a\x01" "b\tc\x7f.bin"), QStringLiteral("abc.bin")},
        {QStringLiteral(".\x01."), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        EXPECT_EQ(safeReceivedName(c.offered), c.saved);
    }
}

TEST(DccFormat, NumbersAndTimes)
{
    EXPECT_EQ(dccDecimals(0.5), QStringLiteral(".50"));
    EXPECT_EQ(dccDecimals(0), QStringLiteral(".00"));
    EXPECT_EQ(dccDecimals(1024), QStringLiteral("1024.00"));
    EXPECT_EQ(dccDecimals(1500.0 / 1024), QStringLiteral("1.46"));
    EXPECT_EQ(dccRound(2.5), 2);
    EXPECT_EQ(dccRound(3.5), 4);
    EXPECT_EQ(dccRound(99.6), 100);
    EXPECT_EQ(dccTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(dccTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(dccTime(360000), QStringLiteral("100:00:00"));
}

TEST(DccFormat, MessagesUseUnderscoresQuotesAndCtcpMarks)
{
    EXPECT_EQ(dccOfferLines(QStringLiteral("wee"), QStringLiteral("my file.bin"), QStringLiteral("127.0.0.1"),
                            2130706433, 1024, 1500),
              QStringLiteral("PRIVMSG wee :DCC SEND my_file.bin 127.0.0.1 1024 1500\r\n"
                             "PRIVMSG wee :\x01" "DCC SEND my_file.bin 2130706433 1024 1500\x01"));
    // A name holding a format mark stays as it is.
    EXPECT_EQ(dccResumeLine(QStringLiteral("wee"), QStringLiteral("%1 x.bin"), 5000, 1000),
              QStringLiteral("PRIVMSG wee :\x01" "DCC RESUME \"%1 x.bin\" 5000 1000\x01"));
    EXPECT_EQ(dccAcceptLine(QStringLiteral("irv"), QStringLiteral("g.bin"), QStringLiteral("5000"), QStringLiteral("10")),
              QStringLiteral("PRIVMSG irv :\x01" "DCC ACCEPT g.bin 5000 10\x01"));
    EXPECT_EQ(dccAddressNumber(QStringLiteral("127.0.0.1")), 2130706433u);
    EXPECT_EQ(dccAddressNumber(QStringLiteral("host.example")), 0u);
}
