/*
 * Sets up what the card tools windows need to run in a test: a SQLite file filled by SQL, a table
 * that records instead of sending, and the host and kit through which a window reaches both. The
 * host looks up the connection, the table and the feature flag through callbacks at the moment of
 * use, so a test can change a public member between two calls and the window sees the new value.
 * What a window announces or loads lands in the recording table, where the test reads it back.
 */
#pragma once
// A program context, a fixture card database, a recording table and the kit for the windows of
// the card tools, offscreen.

#include "deckeditor/tools/CardToolsHost.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/tests/test_db_env.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/Localize.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <QSqlDatabase>
#include <QUuid>

namespace tavik::deckeditor::testing {

// Records the messages, deck loads and the selection at each load.
class RecordingServices final : public foundation::TableServices {
public:
    QStringList executed;
    QList<int> loads;
    QList<foundation::DeckSelection> loaded;
    // Borrowed, not owned. While it is null a load is still noted in loads, but loaded gets no
    // entry, so the two lists match by index only if it was set before the first load.
    foundation::DeckSelection* selection = nullptr;
    QString name = QStringLiteral("Ann");

    void execute(const QString& message, std::optional<int>) override { executed << message; }
    void serverSend(int, const QString&) override {}
    void clientSend(const QString&) override {}
    void addText(const QString&, bool, std::optional<int>) override {}
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    void playerLoadDeck(int seat) override
    {
        loads << seat;
        if (selection)
            loaded << *selection;
    }
    QString localName() const override { return name; }
};

// The widget application comes before the database context (which would make a core one).
struct GuiAppFirst {
    GuiAppFirst() { lookfeel::testsupport::ensureApp(); }
};

// The base is constructed before any member, which puts the application ahead of env. The members
// follow in declaration order, so host and kit must stay last: they are built from the ones above.
// The callbacks capture this, so a copied or moved environment would leave them pointing at the
// old object.
struct CardToolsEnv : private GuiAppFirst {
    testdb::DbEnv env;
    // Qt registers connections by name for the whole process. A fresh name lets two environments
    // exist side by side, as in the chooser test with an empty deck table.
    QString connection = QUuid::createUuid().toString();
    RecordingServices table;
    bool feature4 = true;
    foundation::grids::GridState grids;
    foundation::DeckSelection selection;
    tools::CardToolsHost host;
    lookfeel::ThemeSettings theme;
    lookfeel::KitServices kit;

    explicit CardToolsEnv(const QString& extraSql = {})
        : host{env.ctx,
               [this] { return QSqlDatabase::database(connection, false); },
               [this]() -> foundation::TableServices& { return table; },
               [this](int feature) { return feature == tools::kNumberedTextsFeature && feature4; },
               // As the language texts send a numbered text with no seat.
               [this](foundation::TextId id, const QStringList& args) {
                   // Id 9124 with the argument Ann gives "=H;T=·9124:<CLI>:Ann"; without arguments
                   // the message ends at <CLI>.
                   table.execute(QStringLiteral("=H;T=\u00B7") + QString::number(id.value) + QStringLiteral(":<CLI>")
                                     + (args.isEmpty() ? QString() : QLatin1Char(':') + args.join(QLatin1Char(':'))),
                                 std::nullopt);
               },
               grids,
               selection}
        , kit{lookfeel::tavikProduct(),
              [this](int id) { return env.texts.text(foundation::TextId(id)); },
              theme,
              env.folder,
              env.prompts,
              {},
              [this](QWidget* w) { lookfeel::LocalizeForm(w, [this](int id) { return env.texts.text(foundation::TextId(id)); }); },
              {},
              [] { return QStringLiteral("Ann"); },
              {}}
    {
        table.selection = &selection;
        const QString path = env.dbDir() + QStringLiteral("/Cards.mdb");
        testdb::MakeDatabase(path, QString(), extraSql);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.open();
        foundation::db::RegisterSqlCompat(db);
    }
    ~CardToolsEnv()
    {
        // The handle is a temporary that is gone by the end of this statement. Removing a
        // connection while a QSqlDatabase copy still refers to it makes Qt warn and breaks that
        // copy.
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }
    QString scalar(const QString& sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

} // namespace tavik::deckeditor::testing
