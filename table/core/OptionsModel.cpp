/*
 * Copies option values between a plain OptionValues record and the objects that hold them in the
 * running program, and writes them to the settings store. load() fills the record through the
 * references in m_in; save() puts values back into those live objects and stores them under fixed
 * names. The row tables tie a control to its label, setting name and pointer to member, so that
 * code can loop over fields. save() depends on its order: the picture folder is tested before
 * anything changes, and the database is reopened after the zone defaults but before the remaining
 * values. The small free functions translate between list positions or check boxes and stored
 * integers.
 */
#include "table/core/OptionsModel.h"

#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/TextId.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/db/Database.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/SettingValue.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace tavik::table::core {

using foundation::Hive;
using foundation::kTavikSettingsKey;
using foundation::TextId;

namespace {

const QString kFirstIpSite = QStringLiteral("https://checkip.amazonaws.com");
const QString kCards = QStringLiteral("Cards.mdb");

// save() finds these rows by setting name, not by position, so reordering them leaves the order of
// writing alone. A setting renamed here must be renamed in save()'s list of names too, or its row
// no longer matches and the field is silently not stored.
constexpr std::array<TableFieldRow, 11> kTableFields{{
    {"chkShowTooltips", TextId(3032), "Tooltips", &TableDisplaySettings::Tooltips},
    {"chkShowCounters", TextId(3030), "Counters", &TableDisplaySettings::Counters},
    {"chkLowerFront", TextId(3028), "ZOrder", &TableDisplaySettings::ZOrder},
    {"chkSizeToPlayArea", TextId(3026), "DefaultPlayArea", &TableDisplaySettings::DefaultPlayArea},
    {"chkVirtualResLimit", TextId(3014), "ResolutionLimit", &TableDisplaySettings::ResolutionLimit},
    {"chkRandomShuffle", TextId(3021), "RandomShuffle", &TableDisplaySettings::RandomShuffle},
    {"chkLandStack", TextId(3024), "SeparateLands", &TableDisplaySettings::SeparateLands},
    {"chkCut", TextId(3022), "CutDeck", &TableDisplaySettings::CutDeck},
    {"chkSplitShuffle", TextId(3020), "SplitShuffle", &TableDisplaySettings::SplitShuffle},
    {"chkDownloadMissing", TextId(3018), "Download", &TableDisplaySettings::Download},
    {"chkDownloadPicturesFromInternet", TextId(3012), "DownloadFromInternet",
     &TableDisplaySettings::DownloadFromInternet},
}};

// Each zone in the order of the table read down: control, reveal, visibility; their labels are
// three to a zone in the same order.
constexpr foundation::TextIdRange kZoneLabels(5141, 5158);
// clang-format off
#define TAVIK_ZONE_ROWS(field, letter, name, first)                                                                   \
    {"cmbDC" letter, kZoneLabels.at(first), &TableDisplaySettings::control, &ZoneCodes::field, "Control", name},      \
    {"cmbDR" letter, kZoneLabels.at(first + 1), &TableDisplaySettings::reveal, &ZoneCodes::field, "Reveal", name},    \
    {"cmbDV" letter, kZoneLabels.at(first + 2), &TableDisplaySettings::visible, &ZoneCodes::field, "Vis", name}
// clang-format on

const std::array<ZoneDefaultRow, 18> kZoneRows{{
    TAVIK_ZONE_ROWS(graveyard, "G", "Grave", 0),
    TAVIK_ZONE_ROWS(library, "L", "Lib", 3),
    TAVIK_ZONE_ROWS(hand, "H", "Hand", 6),
    TAVIK_ZONE_ROWS(removed, "R", "Rem", 9),
    TAVIK_ZONE_ROWS(tempStack, "T", "Temp", 12),
    TAVIK_ZONE_ROWS(sideboard, "S", "Side", 15),
}};
#undef TAVIK_ZONE_ROWS

// Cuts after whichever separator comes last, so mixed paths work: in "C:\db/Cards.mdb" the cut is
// at 5 and the result is "Cards.mdb". Without a separator both searches give -1, and mid(0)
// returns the whole text.
QString NameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString FolderOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // The separator itself is dropped, "C:\db\Cards.mdb" giving "C:\db"; reopenDatabase() adds one
    // again when it builds a path. A bare file name has no folder and gives an empty string.
    return cut < 0 ? QString() : path.left(cut);
}

} // namespace

int EncodeDisconnect(DisconnectChoice choice)
{
    // The four possible results are 2, 3, 4 and 5. Popup off with the seat kept is 1 + 4 = 5; both
    // choices false is 0 + 2 = 2.
    return (choice.noPopup ? 1 : 0) + (choice.leaveTray ? 4 : 2);
}

DisconnectChoice DecodeDisconnect(int setting)
{
    // Only the bits 1 and 4 are read; the 2 is implied by a missing 4. A setting of 3 gives popup
    // off and seat not kept. A setting of 0 decodes like 2, and so becomes 2 at the next save.
    return {(setting & 1) != 0, (setting & 4) != 0};
}

QStringList ServerIntervalEntries()
{
    // Position p stands for p * 5 minutes, with "Never" at 0 and "60 Minutes" at 12.
    // ServerIntervalPosition() repeats that 12 as its upper limit, so the two must change
    // together.
    QStringList out{QStringLiteral("Never")};
    for (int minutes = 5; minutes <= 60; minutes += 5)
        out << QString::number(minutes) + QStringLiteral(" Minutes");
    return out;
}

int ServerIntervalPosition(int stored)
{
    // The number is a list position, not minutes: 3 means "15 Minutes", while a stored 30 is cut
    // to 12 and shows "60 Minutes".
    return std::clamp(stored, 0, 12);
}

QStringList ZoneComboNames()
{
    return {QStringLiteral("None"), QStringLiteral("All"), QStringLiteral("Self")};
}

int ZoneComboValue(int index)
{
    // Index 0 gives -2, 1 gives -1 and 2 gives 0. An index outside the list, such as -1 for no
    // selection, also gives 0, the value of "Self".
    return index >= 0 && index < 3 ? index - 2 : 0;
}

int ZoneComboIndex(int value)
{
    // The inverse of ZoneComboValue() for its three entries. A value such as 1 has no entry and
    // gives -1, which ZoneComboValue() would turn into 0, so unknown values do not survive a round
    // trip.
    return value >= -2 && value <= 0 ? value + 2 : -1;
}

QStringList IpCheckerEntries(const QString& stored)
{
    QStringList out{kFirstIpSite, foundation::AppSettings::kDefaultIPAddressSite};
    // The comparison is exact, so an address that differs only in case from a built-in one is
    // added as a third entry. An empty value adds nothing.
    if (!stored.isEmpty() && !out.contains(stored))
        out << stored;
    return out;
}

QStringList VirtualWidthEntries()
{
    return {QStringLiteral("1024"), QStringLiteral("1152"), QStringLiteral("1280"), QStringLiteral("1600")};
}

std::span<const TableFieldRow> TableFieldRows()
{
    return kTableFields;
}

QString ZoneDefaultRow::setting() const
{
    // The joined text is the name in the settings store, for example "Control" + "Grave" =
    // "ControlGrave". Changing either part makes save() write under another name.
    return QString::fromLatin1(settingPrefix) + QString::fromLatin1(settingZone);
}

std::span<const ZoneDefaultRow> ZoneDefaultRows()
{
    return kZoneRows;
}

OptionValues OptionsModel::load()
{
    const foundation::AppSettings& a = m_in.app;
    const foundation::db::DbLocation& loc = m_in.database.location();
    OptionValues v;
    v.databaseFolder = loc.mainDir;
    v.imageDir = loc.imageDir;
    v.cdImageDir = a.CDImageDir;
    v.searchDir = a.SearchDir;
    v.decksPath = a.DecksPath;
    // The table is copied whole, and this must come before DownloadFromInternet is zeroed below.
    // Otherwise the record would hold 0 and save() would store that instead of the user's value.
    v.table = m_in.table;
    v.defaultLife = QString::number(m_in.table.DefaultLife);
    v.showSplash = a.ShowSplash;
    // The log's own settings are read here and for messageLevel, not the copies in AppSettings,
    // because the log is what acts on them.
    v.makeLog = m_in.database.context().log.settings().makeLog != 0;
    v.useAdvancedLog = a.UseAdvancedLog;
    v.timeStampChat = a.TimeStampChat;
    v.messageLevel = m_in.database.context().log.settings().messageLevel;
    v.checkPublicIP = a.CheckPublicIP;
    v.ipAddressSite = a.IPAddressSite;
    v.makeServerInfoFile = a.MakeServerInfoFile;
    v.serverInfoInterval = ServerIntervalPosition(a.ServerInfomationInterval);
    const DisconnectChoice d = DecodeDisconnect(a.DisconnectSetting);
    v.disconnectNoPopup = d.noPopup;
    v.leaveTray = d.leaveTray;
    v.squelch = m_in.language.SquelchedTexts().join(u',');
    v.virtualWidth = m_in.scale.virtualWidth;
    // The web download has no visible box: it stays off while the dialog is open.
    m_in.table.DownloadFromInternet = 0;
    return v;
}

void OptionsModel::setMessageLevel(int level)
{
    foundation::Log& log = m_in.database.context().log;
    // The settings are fetched, changed in one field and set again as a whole, so the other log
    // settings keep their values.
    foundation::LogSettings s = log.settings();
    s.messageLevel = std::clamp(level, 0, 4);
    log.setSettings(s);
    m_in.app.MessageLevel = s.messageLevel;
}

QString OptionsModel::levelText(int level) const
{
    static const foundation::TextId ids[] = {foundation::TextId(5119), foundation::TextId(5120), foundation::TextId(5121),
                                             foundation::TextId(5122), foundation::TextId(5123)};
    // The clamp keeps the index inside the five ids: level 7 shows text 5123 and level -1 shows
    // text 5119. The range is the same as in setMessageLevel() and save().
    return m_in.database.context().texts.text(ids[std::clamp(level, 0, 4)]);
}

bool OptionsModel::chooseDatabase(OptionValues& values)
{
    foundation::AppContext& c = m_in.database.context();
    const QString chosen = c.prompts.openFile(c.texts.text(foundation::TextId(11010)), values.databaseFolder,
                                              QStringLiteral(".mdb"),
                                              QStringLiteral("Cards.mdb|Magic.mdb;Cards.mdb;Empty.mdb"));
    // A cancelled prompt leaves the record untouched. A choice changes only the record as well;
    // the database in use stays open until save() calls reopenDatabase().
    if (chosen.isEmpty())
        return false;
    values.databaseFolder = FolderOf(chosen);
    values.chosenDbName = NameOf(chosen);
    return true;
}

// Works out file name and password, then opens the connection. MainDir and DBName are stored
// before the attempt, so they keep the new values even when it fails, and save() can name the new
// folder in its message.
bool OptionsModel::reopenDatabase(const OptionValues& values)
{
    using namespace foundation::db;
    foundation::db::Database& database = m_in.database;
    foundation::AppContext& c = database.context();
    foundation::RegKeys& reg = c.regKeys;
    DbLocation& loc = database.location();

    loc.mainDir = values.databaseFolder;
    reg.set(QStringLiteral("MainDir"), loc.mainDir);
    const QString stored = reg.get(QStringLiteral("DBName"), kCards);
    const QString provider = reg.get(QStringLiteral("MagicProvider"), Templates::Odbc);
    // Name and password start as those in use, so saving without choosing another file reopens the
    // same database with the same password.
    QString name = stored;
    QString password = loc.password;
    const QString& chosen = values.chosenDbName;
    if (!chosen.isEmpty() && chosen != stored) {
        name = chosen;
        password = database.passwordA();
        // Empty.mdb is a template and is not opened itself. If the chosen folder has no Cards.mdb,
        // the template is copied there under that name; an existing Cards.mdb is not overwritten.
        // Either way the name to open becomes Cards.mdb.
        if (chosen.compare(QStringLiteral("EMPTY.MDB"), Qt::CaseInsensitive) == 0) {
            if (FindFileIn(c.dataFolder, loc.mainDir, kCards).isEmpty()) {
                const QString empty = FindFileIn(c.dataFolder, c.dataFolder.root() + QStringLiteral("\\db"),
                                                 QStringLiteral("Empty.mdb"));
                const QString target = LocalPath(c.dataFolder, loc.mainDir + u'\\' + kCards);
                if (!empty.isEmpty() && !target.isEmpty())
                    QFile::copy(empty, target);
            }
            name = kCards;
        } else if (chosen.compare(QStringLiteral("MAGIC.MDB"), Qt::CaseInsensitive) == 0) {
            // Magic.mdb is the one choice that takes the second password; another newly chosen
            // file keeps the first, set above.
            password = database.passwordB();
        }
    }
    loc.dbName = name;
    reg.set(QStringLiteral("DBName"), name);
    if (!database.OpenConnectionString(BuildConnectionString(provider, loc.mainDir, name, password)))
        return false;
    // Kept only after the connection has opened, so a failed attempt leaves the earlier password
    // in place.
    loc.password = password;
    // The string is built again with a placeholder, so the password does not end up in the log.
    c.log.WriteLog(QStringLiteral("Database Provider: ")
                   + BuildConnectionString(provider, loc.mainDir, name, QStringLiteral("{PASSWORD}")));
    return true;
}

void OptionsModel::setWidth(int width)
{
    if (m_in.applyWidth)
        m_in.applyWidth(width);
    else
        SetRes(m_in.scale, QString::number(width));
    m_in.app.ResoutionWidth = width;
    m_in.database.context().regKeys.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("ResoutionWidth"),
                                                width);
}

SaveOutcome OptionsModel::save(const OptionValues& v)
{
    foundation::AppContext& c = m_in.database.context();
    foundation::RegKeys& reg = c.regKeys;
    foundation::AppSettings& a = m_in.app;
    TableDisplaySettings& t = m_in.table;
    // Three writers, because values are stored in different forms: Tooltips goes in as the text
    // "0" or "1", ShowSplash as a bool and DefaultLife as an int. Moving a setting from one writer
    // to another changes its stored form.
    auto text = [&](const QString& name, const QString& value) { reg.set(name, value); };
    auto flag = [&](const QString& name, bool value) {
        reg.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, value);
    };
    auto number = [&](const QString& name, int value) {
        reg.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, value);
    };
    SaveOutcome out;

    // This test has to stay ahead of every assignment below, so that a wrong folder leaves both
    // the live values and the store as they were.
    if (!foundation::db::FolderExists(c.dataFolder, v.imageDir)) {
        out.result = SaveOutcome::Result::PictureFolderMissing;
        out.message = c.texts.text(foundation::TextId(8036));
        return out;
    }
    // 1. Zone defaults.
    for (const ZoneDefaultRow& row : ZoneDefaultRows()) {
        // Two pointers to member are applied from left to right: kind picks control, reveal or
        // visible, then zone picks the number inside it. The first row reads
        // v.table.control.graveyard and is stored as "ControlGrave".
        const int value = v.table.*row.kind.*row.zone;
        t.*row.kind.*row.zone = value;
        number(row.setting(), value);
    }
    // 2. The database.
    if (!reopenDatabase(v)) {
        out.result = SaveOutcome::Result::DatabaseFailed;
        // mainDir already holds the newly chosen folder here, since reopenDatabase() sets it
        // before trying. The zone defaults written above also stay in force and stored.
        out.message = c.texts.text(foundation::TextId(8037), {m_in.database.location().mainDir});
        return out;
    }
    // 3. Folders.
    m_in.database.location().imageDir = v.imageDir;
    text(QStringLiteral("ImageDir"), v.imageDir);
    a.CDImageDir = v.cdImageDir;
    text(QStringLiteral("CDImageDir"), v.cdImageDir);
    a.DecksPath = v.decksPath;
    text(QStringLiteral("DecksPath"), v.decksPath);
    // 4. Sentences.
    t.Sentence1 = v.table.Sentence1;
    text(QStringLiteral("Sentence1"), t.Sentence1);
    out.sentenceCaption1 = c.texts.text(foundation::TextId(1061), {t.Sentence1});
    t.Sentence2 = v.table.Sentence2;
    text(QStringLiteral("Sentence2"), t.Sentence2);
    out.sentenceCaption2 = c.texts.text(foundation::TextId(1061), {t.Sentence2});
    // 5. Squelch list as typed; the ids in force once each.
    a.SquelchList = v.squelch;
    text(QStringLiteral("SquelchList"), v.squelch);
    m_in.language.setSquelchList(v.squelch);
    // 6.
    a.ShowSplash = v.showSplash;
    flag(QStringLiteral("ShowSplash"), v.showSplash);
    a.SearchDir = v.searchDir;
    text(QStringLiteral("SearchDir"), v.searchDir);
    // 7. The table fields "0"/"1" in this order, then AutoShuffle and the two downloads.
    for (const char* name : {"Tooltips", "Counters", "ZOrder", "DefaultPlayArea", "ResolutionLimit", "SeparateLands",
                             "CutDeck", "SplitShuffle", "RandomShuffle"}) {
        // The outer list fixes the order of writing and the inner loop finds the field for each
        // name. Values other than 0 become 1 before they are put in force and stored.
        for (const TableFieldRow& row : TableFieldRows()) {
            if (qstrcmp(row.setting, name) != 0)
                continue;
            t.*row.field = v.table.*row.field != 0 ? 1 : 0;
            text(QString::fromLatin1(row.setting), QString::number(t.*row.field));
        }
    }
    // AutoShuffle has no row in kTableFields and is stored as a bool, so the loop above cannot
    // handle it.
    t.AutoShuffle = v.table.AutoShuffle;
    flag(QStringLiteral("AutoShuffle"), t.AutoShuffle);
    t.Download = v.table.Download != 0 ? 1 : 0;
    text(QStringLiteral("Download"), QString::number(t.Download));
    t.DownloadFromInternet = v.table.DownloadFromInternet != 0 ? 1 : 0;
    text(QStringLiteral("DownloadFromInternet"), QString::number(t.DownloadFromInternet));
    // 8. Log, chat and server settings.
    foundation::LogSettings log = c.log.settings();
    log.makeLog = v.makeLog ? 1 : 0;
    log.useAdvancedLog = v.useAdvancedLog;
    log.messageLevel = std::clamp(v.messageLevel, 0, 4);
    c.log.setSettings(log);
    a.MakeLog = log.makeLog;
    text(QStringLiteral("MakeLog"), QString::number(log.makeLog));
    a.UseAdvancedLog = v.useAdvancedLog;
    flag(QStringLiteral("UseAdvancedLog"), v.useAdvancedLog);
    // The number comes from the typed text in v.defaultLife; v.table.DefaultLife still holds what
    // load() copied and is not used.
    t.DefaultLife = foundation::Startup::WholeNumber(v.defaultLife);
    number(QStringLiteral("DefaultLife"), t.DefaultLife);
    a.TimeStampChat = v.timeStampChat;
    flag(QStringLiteral("TimeStampChat"), v.timeStampChat);
    a.MessageLevel = log.messageLevel;
    number(QStringLiteral("MessageLevel"), a.MessageLevel);
    a.CheckPublicIP = v.checkPublicIP;
    flag(QStringLiteral("CheckPublicIP"), v.checkPublicIP);
    a.IPAddressSite = v.ipAddressSite;
    text(QStringLiteral("IPAddressSite"), v.ipAddressSite);
    a.MakeServerInfoFile = v.makeServerInfoFile;
    flag(QStringLiteral("MakeServerInfoFile"), v.makeServerInfoFile);
    a.ServerInfomationInterval = ServerIntervalPosition(v.serverInfoInterval);
    number(QStringLiteral("ServerInfomationInterval"), a.ServerInfomationInterval);
    a.DisconnectSetting = EncodeDisconnect({v.disconnectNoPopup, v.leaveTray});
    number(QStringLiteral("DisconnectSetting"), a.DisconnectSetting);
    // The session reads its own settings objects, so the new values must be copied there too. This
    // has to follow the assignments to a above, which supply the checked and encoded values.
    if (m_in.control) {
        m_in.control->checkPublicIP = a.CheckPublicIP;
        m_in.control->ipAddressSite = a.IPAddressSite;
        m_in.control->disconnectSetting = a.DisconnectSetting;
    }
    if (m_in.ticker) {
        m_in.ticker->makeServerInfoFile = a.MakeServerInfoFile;
        m_in.ticker->serverInfoInterval = a.ServerInfomationInterval;
    }
    // 9. The resolution, in force even when the restart is refused.
    if (v.virtualWidth != m_in.scale.virtualWidth) {
        setWidth(v.virtualWidth);
        out.resolutionChanged = true;
        out.askRestart = true;
    }
    return out;
}

bool OptionsModel::changeLanguage(int virtualWidth)
{
    // Text 1 serves as the mark of the language and must be read before loading. If the same
    // language is picked again, the text is equal, the result is false and the width stays as it
    // is.
    const QString before = m_in.language.GetText(foundation::TextId(1));
    // A missing file has been told to the user; the texts in force stay.
    if (!m_in.language.LoadLanguage(0) || m_in.language.GetText(foundation::TextId(1)) == before)
        return false;
    setWidth(virtualWidth);
    return true;
}

} // namespace tavik::table::core
