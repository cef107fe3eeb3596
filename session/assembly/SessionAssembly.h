#pragma once

// The one object graph of a game session: the table, its connections, the dispatcher and core,
// the session's table services, the take-back of kept seats, the table timer and the session
// control; on request the administration of a data folder and the card and picture exchange.
// Programs (Tavik, tavik-node) and tests build their sessions through it.

#include "session/admin/SessionAdmin.h"
#include "session/apply/Reconnect.h"
#include "session/assembly/SessionProgram.h"
#include "session/apply/TableTexts.h"
#include "session/dispatch/SessionTableServices.h"
#include "session/dispatch/TableStack.h"
#include "session/exchange/CacheCardInfoProvider.h"
#include "session/exchange/SessionExchange.h"
#include "session/links/Dealer.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"
#include "session/net/SessionTicker.h"
#include "session/net/TakeBackExchange.h"
#include "session/view/TableActions.h"
#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"
#include "session/view/TablePrompts.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/Avatars.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/PictureDownload.h"
#include "foundation/cards/Pictures.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavik::foundation {
class Features;
class FeatureFlags;
class RegKeys;
class SecretMask;
class Security;
namespace db {
class QueryTemplates;
}
} // namespace tavik::foundation
namespace tavik::platform {
class Clock;
class DataFolder;
class HttpGet;
} // namespace tavik::platform

namespace tavik::session::assembly {

// What a program lends its session; everything outlives the assembly.
struct SessionServices {
    foundation::ScreenScale& screen;
    // The program's card records: bound to the session's table services while the assembly lives,
    // so a missing record is read from the database or asked from the other players.
    foundation::CardInfoCache& records;
    model::Rng& rng;
    view::TableObserver& observer;
    view::TablePrompts& prompts;
    const view::TableMetrics& metrics;
    // The duties of the program and its window.
    SessionProgram& program;
    // Bound to the table core and the links once they exist.
    links::Dealer& dealer;
    apply::TableTexts& texts;
    const foundation::Texts& parseTexts;
    const foundation::FeatureFlags& flags;
    const platform::Clock& clock;
    // The handshake key.
    const foundation::Security& security;
    // The program's masking of secrets in log lines; the session's rules are added to it.
    foundation::SecretMask& mask;
    foundation::LogLine log;
    foundation::Features* features = nullptr;
};

// What the administration needs of its program besides the session.
struct AdminServices {
    // The folder of the ban list, the saved games and the server information files.
    const platform::DataFolder& folder;
    admin::AdminSettings settings;
    // Whether a feature of the table is on (3: remote administration, 4: numbered replies, ...).
    std::function<bool(int id)> feature;
    // A numbered text to one connection and to the whole table (the language texts' SendText).
    std::function<void(foundation::TextId id, int connection, const QStringList& args)> textToConnection;
    std::function<void(foundation::TextId id, const QStringList& args)> textToTable;
};

// What the card and picture exchange needs of its program.
struct ExchangeServices {
    // The program folder: pictures, avatars.
    const platform::DataFolder& folder;
    // The picture folders as the settings store them (ImageDir, CDImageDir).
    QString imageDir;
    QString cdImageDir;
    // The settings of the web download of pictures.
    const foundation::RegKeys& settings;
    platform::HttpGet& http;
    // The card database and its query texts.
    std::function<QSqlDatabase()> database;
    const foundation::db::QueryTemplates* templates = nullptr;
    // The limit of the waits for card records and card numbers.
    int waitLimitMs = 10000;
};

class SessionAssembly;

// The exchange and the picture objects it works with, built in this order.
struct ExchangeParts {
    ExchangeParts(SessionAssembly& session, const SessionServices& services, const ExchangeServices& s);
    ~ExchangeParts();
    ExchangeParts(const ExchangeParts&) = delete;
    ExchangeParts& operator=(const ExchangeParts&) = delete;

    foundation::MissingPictures missing;
    foundation::Pictures pictures;
    foundation::PictureDownloader downloader;
    foundation::Avatars avatars;
    exchange::SessionExchange exchange;

private:
    net::SessionNet& net_;
};

// A session's objects, built in the order they need each other and destroyed in reverse: the
// administration and the exchange first, then the control and the timer, the dispatcher and
// core, and the connections (their sockets closed) before the table they write to.
class SessionAssembly {
public:
    explicit SessionAssembly(const SessionServices& services);
    ~SessionAssembly();
    SessionAssembly(const SessionAssembly&) = delete;
    SessionAssembly& operator=(const SessionAssembly&) = delete;

    // The administration of a data folder (typed and remote commands, ban list, saved games).
    // Once only; the ban list is read here.
    admin::SessionAdmin& attachAdmin(AdminServices services);
    // The card and picture exchange over a card database. Once only.
    ExchangeParts& attachExchange(const ExchangeServices& services);
    // Ends the exchange before what it was lent ends (the database connection, the folder).
    void detachExchange();

    // None until attached.
    admin::SessionAdmin* admin() const { return admin_.get(); }
    ExchangeParts* exchange() const { return exchange_.get(); }

    // A local action or a message from elsewhere, handed to the dispatcher.
    bool execute(const QString& text, proto::Origin origin = std::nullopt) { return stack.execute(text, origin); }

    // Hosting stopped (from a menu or a typed "/stop"): the administrators are forgotten too.
    void stopHosting();

    // The table window is open: the table services hand it their window members, seat requests
    // carry the screen's virtual width as start-up read it (a host's refusal that asks for its
    // own width reaches the program's virtualWidthChanged), and the table timer runs. Closed:
    // the timer stops and the table services answer without a window again.
    void tableOpened(view::TableActions& actions);
    void tableClosed();

    // The hooks of the session's parts that should have been set and are empty, as
    // "Owner.hook"; none in an assembled session.
    QStringList unsetHooks();

private:
    // The program's duties and the hooks that reach the parts built after the hooks' owners.
    void bindProgram();

    SessionServices services_;

public:
    exchange::CacheCardInfoProvider traits;
    model::TableState table;
    net::SessionNet net;
    dispatch::TableStack stack;
    dispatch::SessionTableServices tableServices;
    net::TakeBackExchange takeBack;
    net::SessionTicker ticker;
    net::SessionControl control;

private:
    std::unique_ptr<admin::SessionAdmin> admin_;
    std::unique_ptr<ExchangeParts> exchange_;
};

} // namespace tavik::session::assembly
