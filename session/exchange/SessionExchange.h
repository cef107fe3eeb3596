#pragma once

#include "session/exchange/CardExchange.h"
#include "session/exchange/ImageExchange.h"

#include <QByteArray>
#include <QString>

namespace tavik::foundation {
class PictureDownloader;
}

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::exchange {

// The card and picture exchange of one session, bound to the session's links for the lifetime
// of this object, so the appliers of the data-exchange words reach it. The table window (or a
// headless node) forwards its TableServices members loadCardInfo, executeImage2 and
// showCardsDecks here.
class SessionExchange {
public:
    struct Parts {
        model::TableState& table;
        links::SessionLinks& links;
        view::TableObserver& observer;
        foundation::CardInfoCache& cache;
        foundation::Pictures& pictures;
        foundation::MissingPictures& missing;
        const platform::DataFolder& programFolder;
        foundation::LogLine log;
    };

    explicit SessionExchange(const Parts& parts);
    ~SessionExchange();
    SessionExchange(const SessionExchange&) = delete;
    SessionExchange& operator=(const SessionExchange&) = delete;

    CardExchange cards;
    ImageExchange images;

    // The picture download goes on after a received picture, or tries an entry's next source.
    void bindDownloader(foundation::PictureDownloader& downloader);
    // The table core that the database size line is written to.
    void bindCore(apply::TableCore& core);

    // TableServices members.
    void loadCardInfo(const QString& idText, int seat) { cards.LoadCardInfo(idText, seat); }
    void executeImage2(qint32 cardId, bool large, const QByteArray& bytes) { images.ExecuteImage2(cardId, large, bytes); }
    void showCardsDecks()
    {
        if (cards.showCardsDecks)
            cards.showCardsDecks();
    }

private:
    links::SessionLinks& links_;
};

} // namespace tavik::session::exchange
