// The dealer's program and its one way to act: without a program every duty the dealer asks of it
// is logged by name and the dealer lists the program as unset; an emptied table-core execute gives
// a check message.
#include "DealerHarness.h"

#include "dealer/script/Evaluator.h"

#include "session/testing/ExecuteStandIn.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavik;
using dealer::testing::DealerHarness;

namespace {

// A client at seat 1 of three, the dealer owned by seat 0.
struct ProgramRig {
    DealerHarness h{3};
    QStringList logged;
    explicit ProgramRig(bool attached)
    {
        // The local seat differs from the dealer's owner, seat 0, and the links act as a client.
        h.table.LocalSeat = 1;
        h.links.isClient = true;
        // The log captures this rig by pointer, so a rig must not be copied or moved once built.
        h.dealer.context().log = [this](const QString& l) { logged << l; };
        h.dealer.attachProgram(attached ? &h.program : nullptr);
    }
    void script(const QString& expression) { dealer::script::evaluate(expression, -1, *h.dealer.scriptHost()); }
    void gameData(const QString& fields)
    {
        // The caller's fields are appended directly, so each string has to begin with a semicolon.
        // The message is passed in as coming from the host.
        h.run(u"=DEALER;SP=0;DI=1;CHECKSUM=abc;DC=GAMEDATA"_qs + fields, foundation::Origin::FromHost);
    }
    QStringList missing() const { return logged.filter(u"Dealer program not attached: "_qs); }
};

TEST(DealerProgram, EachDutyWithoutAProgramIsLoggedByName)
{
    // Each duty is the exact text after the log's prefix, arguments included. SLEEP(1), for
    // example, is logged as 60 rounds.
    const struct {
        const char* duty;
        std::function<void(ProgramRig&)> act;
    } cases[] = {
        {"sendText HELLO", [](ProgramRig& r) { r.script(u"MESSAGE(HELLO)"_qs); }},
        {"cardAttack of card 5",
         [](ProgramRig& r) {
             // Card 5 is put in play first, so that a script addressing ALL has a card to name in
             // the log.
             r.h.card(5, 1005, 0)->InPlay = true;
             r.script(u"SETCARDSTATE(ALL, 4)"_qs);
         }},
        {"sleep of 60 rounds", [](ProgramRig& r) { r.script(u"SLEEP(1)"_qs); }},
        {"version", [](ProgramRig& r) { r.gameData(u";GAMEINFO MINVERSION=1.0.0"_qs); }},
        {"addGameText HI", [](ProgramRig& r) { r.gameData(u";GAMEINFO MESSAGE HI=there"_qs); }},
        {"removeGameText HI", [](ProgramRig& r) { r.h.dealer.loader().removeGameText(u"HI"_qs); }},
        {"gamesFolder",
         [](ProgramRig& r) {
             r.h.run(u"=DEALER;SP=0;DC=LOADGAME;GAMENAME=Duel;FILESIZE=1;CHK=abc"_qs, foundation::Origin::FromHost);
         }},
        {"sharedKey", [](ProgramRig& r) { r.gameData(u";GAMEINFO GAMESTAMP=abc"_qs); }},
    };
    for (const auto& c : cases) {
        ProgramRig unwired(false);
        EXPECT_EQ(unwired.h.dealer.unsetHooks(), QStringList{u"DealerEngine.program"_qs});
        c.act(unwired);
        // On a string list, contains compares whole entries, so a duty text that is only partly
        // right fails. Further missing duties may be logged beside it.
        EXPECT_TRUE(unwired.missing().contains(u"Dealer program not attached: "_qs + QString::fromLatin1(c.duty)))
            << c.duty << ": " << unwired.logged.join(u" | ").toStdString();

        // The same act on a rig with a program must log no missing duty, which ties the line above
        // to the absent program.
        ProgramRig wired(true);
        EXPECT_TRUE(wired.h.dealer.unsetHooks().isEmpty());
        c.act(wired);
        EXPECT_TRUE(wired.missing().isEmpty()) << c.duty;
    }
}

// Global because a Qt message handler is a plain function pointer and cannot capture a list.
QStringList g_checks;

void collectChecks(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // While this handler is installed, messages of other categories are swallowed. Comparing
    // through QByteArray compares the text and also copes with a null category.
    if (QByteArray(context.category) == "tavik.check")
        g_checks.append(text);
}

// Unbound, the table core's execute refuses every message: the dealer's acting says so.
TEST(DealerProgram, AnEmptiedCoreExecuteIsACheckMessage)
{
    DealerHarness h;
    session::testing::ExecuteStandIn::bind(h.core(), {});
    g_checks.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectChecks);
    dealer::script::evaluate(u"CLEARPLAY()"_qs, 0, *h.dealer.scriptHost());
    // The old handler goes back before the assertions, since a failed ASSERT leaves the test at
    // once and would keep the collector installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_checks.size(), 1);
    // Only the start is compared, so the line number after the file name may change.
    EXPECT_TRUE(g_checks[0].startsWith(u"check failed: core_->execute, dealer/state/DealerTable.cpp:"_qs))
        << g_checks[0].toStdString();
}

} // namespace
