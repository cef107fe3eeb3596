/*
 * Builds the card and picture halves of the exchange from one set of parts and publishes them
 * through two pointers in the links for as long as this object lives. The bind calls fill
 * callbacks that keep only references, so the downloader and the core must outlive every use of
 * them.
 */
#include "session/exchange/SessionExchange.h"

#include "session/exchange/CardTitle.h"
#include "session/links/SessionLinks.h"

#include "foundation/cards/PictureDownload.h"

namespace tavik::session::exchange {

SessionExchange::SessionExchange(const Parts& p)
    : cards(p.table, p.links, p.cache, p.log)
    , images(p.table, p.links, p.observer, p.cache, p.pictures, p.missing, p.programFolder, p.log)
    , links_(p.links)
{
    links_.cardExchange = &cards;
    links_.imageExchange = &images;
}

SessionExchange::~SessionExchange()
{
    // Each pointer is cleared only while it still names this object's member; an exchange bound
    // later to the same links keeps its binding.
    if (links_.cardExchange == &cards)
        links_.cardExchange = nullptr;
    if (links_.imageExchange == &images)
        links_.imageExchange = nullptr;
}

void SessionExchange::bindDownloader(foundation::PictureDownloader& downloader)
{
    images.downloadPicture = [&downloader](const foundation::MissingPicturePtr& entry, bool large) {
        downloader.DownloadPicture(entry, large);
    };
    images.downloadMissingPictures = [&downloader] { downloader.DownloadMissingPictures(); };
}

void SessionExchange::bindCore(apply::TableCore& core)
{
    cards.showCardsDecks = [this, &core] { ShowCardsDecks(core, cards.database()); };
}

} // namespace tavik::session::exchange
