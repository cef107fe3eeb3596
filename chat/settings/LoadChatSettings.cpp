/*
 * Fills the shared ChatContext at start-up: options from the chat settings key, a few values from
 * the main program's key, then the ignore list and the networks, with the caller's hooks run at
 * set points between them. The order carries meaning: UpdateDB is read before the database is
 * opened because a failed opening clears it, and PlayerName is settled before it is copied to each
 * network's nick. The per-network lists are sized last, once the networks are loaded. Defaults and
 * fallbacks go into the fields without passing through the setters.
 */
#include "chat/settings/LoadChatSettings.h"

#include "chat/ChatContext.h"

#include <QRandomGenerator>
#include <QTime>
#include <cmath>

namespace tavik::chat {

using foundation::Hive;
using foundation::kTavikSettingsKey;

// LoadChatSettings fills in {FOLDER}, {DBNAME} and {PASSWORD}; the braces around the driver name
// belong to the connection text and match none of them.
QString defaultMagicProvider()
{
    return QStringLiteral("driver={Microsoft Access Driver (*.mdb)};UID=Administrator;PWD={PASSWORD};"
                          "database={FOLDER}\\{DBNAME};Initial Catalog={FOLDER}\\magic;");
}

QString drawAlternateNick()
{
    // The system random value is mixed into the seed because two nicks are drawn right after each
    // other: the clock alone could give both the same millisecond and so the same name.
    QRandomGenerator random(quint32(QTime::currentTime().msecsSinceStartOfDay()) ^ QRandomGenerator::system()->generate());
    // generateDouble stays below 1, but rounding can still reach 10000: 0.99997 gives 9999.7 and
    // then 10000, while 0.00042 gives 4. The number is not padded, so that nick is
    // "TavikChatUser4".
    const long n = std::lround(random.generateDouble() * 10000.0);
    return QStringLiteral("TavikChatUser") + QString::number(n);
}

namespace {

// Calling an empty std::function throws, so a hook that was not given is skipped here.
void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Reads from the main program's key, not from the chat settings key that ChatSettings::read uses.
QString tavikValue(const ChatContext& c, const QString& name, const QString& defaultValue)
{
    return c.reg.GetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, defaultValue);
}

} // namespace

void LoadChatSettings(ChatContext& c, const QString& commandLine, const ChatLoadHooks& hooks)
{
    ChatSettings& s = c.settings;
    const QString root = c.data.root();

    // 1
    run(hooks.createSharedTables);
    c.globalAutoJoins.clear();

    // 2
    s.read(QStringLiteral("AllowBalloon"), true, s.AllowBalloon);
    s.read(QStringLiteral("AllowBalloonSound"), true, s.AllowBalloonSound);
    s.read(QStringLiteral("UpdateDB"), false, s.UpdateDB);
    s.read(QStringLiteral("WriteLog"), true, s.WriteLog);
    s.read(QStringLiteral("UseAdvancedLog"), true, s.UseAdvancedLog);
    s.read(QStringLiteral("IndividualLog"), true, s.IndividualLog);
    s.read(QStringLiteral("TimeStampChat"), true, s.TimeStampChat);
    s.read(QStringLiteral("MinimizeToTray"), false, s.MinimizeToTray);

    // 3
    c.CurrentNicks = QStringList{QString()};

    // 4
    s.read(QStringLiteral("PlayerName"), QString(), s.PlayerName);
    // Tests for empty rather than absent, so a name stored as empty also falls back to the main
    // program's PlayerName, and to "Player" when that value is absent. The result stays in the
    // field and is not stored.
    if (s.PlayerName.isEmpty())
        s.PlayerName = tavikValue(c, QStringLiteral("PlayerName"), QStringLiteral("Player"));

    // 5: the drawn defaults are never stored.
    s.read(QStringLiteral("Alternate1"), drawAlternateNick(), s.Alternate1);
    // The default is an argument, so a nick is drawn even when a stored one exists. With nothing
    // stored, the alternates change from start to start.
    s.read(QStringLiteral("Alternate2"), drawAlternateNick(), s.Alternate2);

    // 6
    s.read(QStringLiteral("ChatPassword"), QString(), s.ChatPassword);
    s.read(QStringLiteral("Email"), QString(), s.Email);
    s.read(QStringLiteral("RegisterNicks"), true, s.RegisterNicks);
    s.read(QStringLiteral("EnableIgnore"), true, s.EnableIgnore);

    // 7
    LoadIgnoreList(c.data, c.ignoreList);
    run(hooks.loadCommandShortcuts);

    // 8
    s.read(QStringLiteral("QueryServers"), true, s.QueryServers);
    s.read(QStringLiteral("ShortStyleAd"), true, s.ShortStyleAd);
    s.read(QStringLiteral("ListViewIcon"), false, s.ListViewIcon);
    s.read(QStringLiteral("NoticeInterval"), 15, s.NoticeInterval);
    s.read(QStringLiteral("NoticeEnabled"), true, s.NoticeEnabled);
    s.read(QStringLiteral("CustomMessage"), QStringLiteral("Public Servers!"), s.CustomMessage);
    s.read(QStringLiteral("AutoShowServerList"), true, s.AutoShowServerList);
    s.read(QStringLiteral("ThemePath"), root + QStringLiteral("\\Themes\\Default.TavikCTheme"), s.ThemePath);
    s.read(QStringLiteral("AutoAdvertise"), true, s.AutoAdvertise);
    s.read(QStringLiteral("BanMask"), 0, s.BanMask);
    s.read(QStringLiteral("AutoConnectOnInvite"), false, s.AutoConnectOnInvite);
    s.read(QStringLiteral("AutoReconnect"), false, s.AutoReconnect);
    s.read(QStringLiteral("ShowSplash"), false, s.ShowSplash);
    s.read(QStringLiteral("SendBurst"), 5, s.SendBurst);
    s.read(QStringLiteral("SendIntervalMs"), 2000, s.SendIntervalMs);
    s.read(QStringLiteral("ScrollbackLines"), 5000, s.ScrollbackLines);
    s.read(QStringLiteral("ServicesHost"), QString(), s.ServicesHost);

    // 9
    if (commandLine.trimmed().isEmpty())
        run(hooks.loadReferenceCardLists);

    // 10
    run(hooks.createCardRequestQueues);
    // An empty MainDir means the main program has not set itself up; step 11 is then passed over
    // and UpdateDB keeps its stored value.
    const QString mainDir = tavikValue(c, QStringLiteral("MainDir"), QString());

    // 11
    if (!mainDir.isEmpty()) {
        const QString dbName = tavikValue(c, QStringLiteral("DBName"), QString());
        const QString dbPassword = tavikValue(c, QStringLiteral("DBPassword"), QString());
        QString connection = tavikValue(c, QStringLiteral("MagicProvider"), defaultMagicProvider());
        // With MainDir "C:\Tavik" and DBName "cards.mdb", the default template gets
        // "database=C:\Tavik\cards.mdb;Initial Catalog=C:\Tavik\magic;". The password goes in
        // last, so its own text is not searched for the other placeholders.
        connection.replace(QLatin1String("{FOLDER}"), mainDir, Qt::CaseSensitive);
        connection.replace(QLatin1String("{DBNAME}"), dbName, Qt::CaseSensitive);
        connection.replace(QLatin1String("{PASSWORD}"), dbPassword, Qt::CaseSensitive);
        const bool open = hooks.openCardDatabase && hooks.openCardDatabase(connection);
        // Only the field is cleared; the stored option survives, and the next start tries the
        // database again.
        if (!open)
            s.UpdateDB = false;
    }

    // 12
    s.read(QStringLiteral("EnableXDCC"), false, s.EnableXDCC);
    s.read(QStringLiteral("DCCPortRange"), QStringLiteral("1024-1100"), s.DCCPortRange);
    // read fills only the text, so the two ports have to be split from it here. "1024-1100" gives
    // 1024 and 1100; "2000-x" gives 2000 and the fallback 1100.
    std::tie(s.DCCFirstPort, s.DCCLastPort) = ChatSettings::splitPortRange(s.DCCPortRange);

    // 13
    s.read(QStringLiteral("MaxXDCCClients"), 10, s.MaxXDCCClients);
    s.read(QStringLiteral("XDCCRateLimit"), 10, s.XDCCRateLimit);
    s.read(QStringLiteral("CloseDCCWindows"), false, s.CloseDCCWindows);
    s.read(QStringLiteral("DCCRateDefault"), 15, s.DCCRateDefault);
    s.read(QStringLiteral("DownloadsDirectory"), root + QStringLiteral("\\Downloads"), s.DownloadsDirectory);
    s.read(QStringLiteral("UploadsDirectory"), root + QStringLiteral("\\Uploads"), s.UploadsDirectory);
    s.read(QStringLiteral("DCCDefaultPacket"), 1024, s.DCCDefaultPacket);

    // 14
    run(hooks.createXdccFileList);

    // 15
    if (c.networks.load(c.data, commandLine))
        s.ConnectOnStart = true;
    // Entry i of CurrentNicks belongs to network i. The list has one entry since step 3, so three
    // networks make it grow to three; with no networks that single empty entry remains.
    for (int i = 0; i < c.networks.size(); ++i) {
        while (c.CurrentNicks.size() <= i)
            c.CurrentNicks.append(QString());
        c.CurrentNicks[i] = s.PlayerName;
    }

    // 16
    const int count = c.networks.size();
    // Both lists start afresh and get one blank entry per network, so the same index serves the
    // network, its server and its port.
    c.AttemptServers = QStringList();
    c.AttemptPorts = QList<qint32>();
    for (int i = 0; i < count; ++i) {
        c.AttemptServers.append(QString());
        c.AttemptPorts.append(0);
    }
}

} // namespace tavik::chat
