// Prints, for 600 cards of 30 card ids in an offscreen table window, the milliseconds of each
// step (into play, tapped, flipped, untapped) and the quarter turns of pictures made: the turned
// pictures are made once per card id, so the turns stay at 30 ids x 3 whatever the card count.

#include "table/cards/CardImageCache.h"
#include "table/tests/WindowMachine.h"

#include "session/model/Card.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tavik;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kCards = 600;
    constexpr int kIds = 30;
    table::tests::WindowMachine m(QStringLiteral("Bench"));
    m.window.showAndFinishStartup();
    for (int i = 0; i < kIds; ++i) {
        foundation::CardInfo info;
        info.CardID = 2000 + i;
        info.CardTitle = QStringLiteral("Card %1").arg(i);
        info.ColorCode = QStringLiteral("G");
        info.Power = QStringLiteral("2");
        info.Toughness = QStringLiteral("2");
        m.records.CacheCardInfo(info);
    }
    const auto step = [&](const char* name, const std::function<void(qint32)>& each) {
        QElapsedTimer t;
        t.start();
        for (qint32 n = 1; n <= kCards; ++n)
            each(n);
        QCoreApplication::processEvents();
        std::printf("%-10s %8.1f ms  (%.3f ms a card)  turns so far %d\n", name, double(t.nsecsElapsed()) / 1e6,
                    double(t.nsecsElapsed()) / 1e6 / kCards, m.window.parts().cardImages()->turns());
    };
    step("into play", [&](qint32 n) {
        auto c = std::make_shared<session::model::Card>(2000 + n % kIds, n, 0);
        c->HasToolTip = true;
        m.table.Cards.Add(c);
        m.stack.core.PlayPush(c, 6000 + (n % 40) * 200, 2000 + (n / 40) * 500, 0);
    });
    step("tapped", [&](qint32 n) { m.execute(QStringLiteral("=T;I=%1").arg(n)); });
    step("flipped", [&](qint32 n) { m.execute(QStringLiteral("=S;I=%1;B=128").arg(n)); });
    step("untapped", [&](qint32 n) { m.execute(QStringLiteral("=T;I=%1").arg(n)); });
    return 0;
}
