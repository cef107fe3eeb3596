/*
 * Takes over the settings and files of a Corvath installation into Tavik. A stored marker decides
 * whether there is anything to do; if it is not set, the old folders are looked up and the user is
 * asked. Settings are copied first and files second, because the file step starts from folder
 * settings that the first step has just written. Folder names stay in their stored form, with
 * backslashes, and are turned into local paths only where the disk is touched.
 */
#include "foundation/startup/Upgrade.h"

#include "foundation/RegKeys.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/SettingValue.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace tavik::foundation::Startup {

namespace {

// How copySettings normalises the old text before storing it.
enum class Kind { Number, Boolean, Text, Male, ThemePath };

// One setting to take over. The name is the same in both programs, and the default stands in when
// the old program stored nothing.
struct Entry {
    QString name;
    QString defaultValue;
    Kind kind;
    // Set for the column width lists, which both programs keep under a separate sizes key.
    bool sizes = false;
};

// A fixed length, not a count of the work: each table entry advances the bar twice, and the
// folders, the server list and the text files advance it further.
constexpr int kProgressMax = 300;

// Joins the widths with commas and puts p in place of a negative one. With p = 15, the widths 0,
// 700, -1 give "0,700,15".
QString gridDefault(const QList<int>& widths, int p)
{
    QStringList out;
    for (int w : widths)
        out << QString::number(w < 0 ? p : w);
    return out.join(u',');
}

// The settings table of the take-over; "folder" is Tavik's program folder, p the twips per pixel.
QList<Entry> settingsTable(const QString& folder, int p)
{
    constexpr int P = -1; // one pixel
    QList<Entry> t;
    auto add = [&t](const QString& name, const QString& def, Kind kind, bool sizes = false) {
        t.append(Entry{name, def, kind, sizes});
    };
    // Adds several settings that share one default and one kind.
    auto addAll = [&add](std::initializer_list<const char*> names, const QString& def, Kind kind) {
        for (const char* n : names)
            add(QString::fromLatin1(n), def, kind);
    };
    add(QStringLiteral("DeckEditorMode"), QStringLiteral("0"), Kind::Number);
    add(QStringLiteral("OwnedDeckID"), QStringLiteral("1"), Kind::Number);
    add(QStringLiteral("GridDecks"), QStringLiteral("0,2500,300,500,300,2000,500,2000,1000,1000,1000,1000"),
        Kind::Text, true);
    add(QStringLiteral("GridCards"),
        gridDefault({0, 700, 800, 300, P, 300, 700, 500, 500, P, P, P, 700, 700, 700, 700, P, P, 300, 700, 700, P}, p),
        Kind::Text, true);
    add(QStringLiteral("GridDeckcards"),
        gridDefault({0, 700, 1000, 300, 300, 300, 700, 500, 500, P, P, P, 700, 700, 700, 700, P, P, 300, 700, 700, P},
                    p),
        Kind::Text, true);
    add(QStringLiteral("ResoutionWidth"), QStringLiteral("1152"), Kind::Number);
    add(QStringLiteral("Sentence1"), QStringLiteral("say predefined sentence 1"), Kind::Text);
    add(QStringLiteral("Sentence2"), QStringLiteral("say predefined sentence 2"), Kind::Text);
    add(QStringLiteral("SearchDir"), folder + QStringLiteral("\\search"), Kind::Text);
    addAll({"Tooltips", "Counters"}, QStringLiteral("1"), Kind::Number);
    addAll({"ZOrder", "DefaultPlayArea", "ResolutionLimit", "SeparateLands", "CutDeck", "SplitShuffle", "Download",
            "DownloadFromInternet"},
           QStringLiteral("0"), Kind::Number);
    addAll({"MakeLog", "EnableSounds"}, QStringLiteral("1"), Kind::Number);
    const char* sounds[][2] = {{"SoundPhase", "phase"},   {"SoundChat", "chat"},       {"SoundReset", "reset"},
                               {"SoundShuffle", "shuffle"}, {"SoundActive", "active"}, {"SoundCombat", "combat"},
                               {"SoundSlap", "slap"},     {"SoundDefence", "defence"}};
    for (const auto& s : sounds)
        add(QString::fromLatin1(s[0]), folder + QStringLiteral("\\sounds\\") + QString::fromLatin1(s[1]) + QStringLiteral(".wav"),
            Kind::Text);
    add(QStringLiteral("SoundHandToGrave"), folder + QStringLiteral("\\sounds\\badluck.wav"), Kind::Text);
    addAll({"ShowPlayerDeckCount", "ShowPlayerLibraryCount"}, QStringLiteral("True"), Kind::Boolean);
    addAll({"ShowPlayerHandCount", "ShowPlayerGraveCount"}, QStringLiteral("False"), Kind::Boolean);
    addAll({"CardShowMyText", "CardShowOthersText", "CardShowOthersColor", "CardShowAction"}, QStringLiteral("True"),
           Kind::Boolean);
    addAll({"CardShowMyColor", "ChatShowColors"}, QStringLiteral("False"), Kind::Boolean);
    addAll({"ShowTappedMessage", "AvatarsEnabled"}, QStringLiteral("True"), Kind::Boolean);
    addAll({"AutoUntap", "AutoSave", "UseThemes", "UseAdvancedLog", "TimeStampChat", "CheckPublicIP", "AllowCommands",
            "StartAsSpec", "StartMinimized", "StartAtLoad", "MinimizeToTray", "MakeServerInfoFile"},
           QStringLiteral("False"), Kind::Boolean);
    add(QStringLiteral("DefaultLife"), QStringLiteral("20"), Kind::Number);
    add(QStringLiteral("PlayerName"), QStringLiteral("Player1"), Kind::Text);
    add(QStringLiteral("PlayerColor"), QStringLiteral("4210752"), Kind::Number);
    add(QStringLiteral("Male"), QStringLiteral("1"), Kind::Male);
    add(QStringLiteral("Background"), folder + QStringLiteral("\\images\\background.jpg"), Kind::Text);
    add(QStringLiteral("ButtonStyle"), QStringLiteral("0"), Kind::Number);
    // These default to empty. WindowMode is carried over as plain text, and ApplyWindowMode reads
    // an empty one as 0.
    addAll({"CustomColors", "WindowMode", "MainDir", "ImageDir", "CDImageDir", "LocalIP", "LocalPort", "Password"},
           QString(), Kind::Text);
    add(QStringLiteral("LanguageID"), QStringLiteral("0"), Kind::Number);
    add(QStringLiteral("MessageLevel"), QStringLiteral("3"), Kind::Number);
    add(QStringLiteral("IPAddressSite"), AppSettings::kDefaultIPAddressSite, Kind::Text);
    add(QStringLiteral("KickInactiveInX"), QStringLiteral("4"), Kind::Number);
    add(QStringLiteral("DisconnectSetting"), QStringLiteral("4"), Kind::Number);
    add(QStringLiteral("ServerInfomationInterval"), QStringLiteral("2"), Kind::Number);
    // The words in braces are placeholders; they are stored as they stand and not filled in here.
    add(QStringLiteral("MagicProvider"),
        QStringLiteral("driver={Microsoft Access Driver (*.mdb)};UID=Administrator;PWD={PASSWORD};"
                       "database={FOLDER}\\magic.mdb;Initial Catalog={FOLDER}\\magic;"),
        Kind::Text);
    add(QStringLiteral("ServerPass"), AppSettings::kDefaultServerPass, Kind::Text);
    add(QStringLiteral("IP"), QStringLiteral("127.0.0.1"), Kind::Text);
    add(QStringLiteral("PORT"), QStringLiteral("1001"), Kind::Text);
    add(QStringLiteral("SpectatorMode"), QStringLiteral("0"), Kind::Text);
    // This path has a kind of its own because it can point into the old installation folder and
    // then has to follow the move.
    add(QStringLiteral("ThemePath"), folder + QStringLiteral("\\Themes\\default.rgb"), Kind::ThemePath);
    return t;
}

} // namespace

Upgrade::Upgrade(RegKeys& regKeys, const platform::DataFolder& folder, platform::Prompts& prompts,
                 platform::ProgressReporter& progress, int twipsPerPixel)
    : m_regKeys(regKeys), m_folder(folder), m_prompts(prompts), m_progress(progress), m_twipsPerPixel(twipsPerPixel)
{
}

// The copy functions treat an empty result as a path they cannot use.
QString Upgrade::local(const QString& stored) const
{
    return db::LocalPath(m_folder, stored);
}

// Copies one file and replaces an existing target. It returns false without touching anything when
// a path does not resolve, the source is not a file, or both paths lead to the same file.
bool Upgrade::copyFile(const QString& from, const QString& to) const
{
    const QString source = local(from);
    const QString target = local(to);
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // This must stay ahead of the removal below: if both names lead to one file, removing the
    // target would delete the source. A target that does not exist has an empty canonical path and
    // so passes.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    return QFile::copy(source, target);
}

// Merges one folder tree into another: files of the same relative name are replaced, and files
// that exist only in the target stay.
bool Upgrade::copyFolder(const QString& from, const QString& to) const
{
    const QString source = local(from);
    const QString target = local(to);
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isDir())
        return false;
    const QString sourceRoot = QFileInfo(source).canonicalFilePath();
    // Copying a folder onto itself would delete each file just before reading it.
    if (sourceRoot == QFileInfo(target).canonicalFilePath())
        return false;
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // links could lead out of the old folder
        const QString relative = QDir(source).relativeFilePath(path);
        const QString dest = target + u'/' + relative;
        // Folders are created as entries of their own, so empty ones are carried over too.
        if (info.isDir()) {
            QDir().mkpath(dest);
        } else {
            if (QFileInfo::exists(dest))
                QFile::remove(dest);
            QFile::copy(path, dest);
        }
    }
    return true;
}

// Returns whether this user's settings come from an upgrade, now or in an earlier run, which Main
// uses to choose the database name and password. Only the marker values "True" and "False" settle
// the matter; any other text, including none, starts the search for the old program.
bool Upgrade::UpgradeOldInstall()
{
    const QString marker = m_regKeys.get(kUpgradeMarker);
    if (marker.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (marker.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;

    // Installation folders are stored for the whole machine, whereas the settings and the marker
    // belong to the current user.
    m_oldDir = m_regKeys.GetRegValue(Hive::LocalMachine, kCorvathInstallKey, kInstallDirName);
    m_newDir = m_regKeys.GetRegValue(Hive::LocalMachine, kTavikInstallKey, kInstallDirName);
    // Without Tavik's own installation folder the copies go into the program folder.
    if (m_newDir.isEmpty())
        m_newDir = m_folder.root();
    const QString oldMainDir = m_regKeys.GetRegValue(Hive::CurrentUser, kCorvathSettingsKey, QStringLiteral("MainDir"));
    const bool oldExists = !m_oldDir.isEmpty() && !local(m_oldDir).isEmpty() && QFileInfo(local(m_oldDir)).isDir();
    // Both the old folder on disk and a stored MainDir are needed. Otherwise "False" is recorded,
    // and later starts return above without searching again.
    if (!oldExists || oldMainDir.isEmpty()) {
        m_regKeys.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, kUpgradeMarker, false);
        return false;
    }

    if (m_prompts.message(QStringLiteral("An old Installation of Corvath was found.  Upgrade it?"),
                          platform::Prompts::Buttons::YesNo, platform::Prompts::Icon::Question,
                          QStringLiteral("Upgrade?"))
        != platform::Prompts::Answer::Yes) {
        // A refusal is stored in the same way as a missing installation, so the question is not
        // repeated.
        m_regKeys.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, kUpgradeMarker, false);
        return false;
    }

    m_progress.setText(QStringLiteral("Please Wait"));
    m_progress.setMax(kProgressMax);
    m_progress.setProgress(0);
    m_progress.show();
    // The order matters: copyFiles reads MainDir, ImageDir and CDImageDir from Tavik's settings,
    // where copySettings has just put the old values.
    copySettings();
    copyFiles(m_oldDir, m_newDir);

    // Written only after both copy steps, so a run that breaks off earlier leaves the marker unset
    // and the next start asks again.
    m_regKeys.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, kUpgradeMarker, true);
    // The steps need not add up to the maximum, so the bar is moved to its end here.
    m_progress.setProgress(m_progress.max());
    m_progress.hide();
    return true;
}

// Works in two rounds: all old values are read and converted first, then written. values has one
// item for each table entry in the same order, so the second round can pair them by index. Values
// that Tavik already had under these names are overwritten.
void Upgrade::copySettings()
{
    const QString folder = m_folder.root();
    const QList<Entry> table = settingsTable(folder, m_twipsPerPixel);
    QStringList values;
    for (const Entry& e : table) {
        const QString& key = e.sizes ? kCorvathSizesKey : kCorvathSettingsKey;
        const QString raw = m_regKeys.GetRegValue(Hive::CurrentUser, key, e.name, e.defaultValue);
        QString value;
        switch (e.kind) {
        case Kind::Number:
            // "12.6" becomes "13". Text that does not start with a number becomes "0", not the
            // entry's default.
            value = QString::number(WholeNumber(raw));
            break;
        case Kind::Boolean:
            // The inner call turns the entry's default text into the fallback, so an unreadable
            // value for a setting that defaults to "True" is stored as "True".
            value = BoolSetting(raw, BoolSetting(e.defaultValue, false)) ? QStringLiteral("True")
                                                                         : QStringLiteral("False");
            break;
        case Kind::Text:
            value = raw;
            break;
        case Kind::Male:
            // Any value that rounds to something other than zero becomes "1".
            value = WholeNumber(raw) != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Kind::ThemePath:
            value = raw;
            // With an old folder C:\Corvath and a new one C:\Tavik, C:\Corvath\Themes\a.rgb
            // becomes C:\Tavik\Themes\a.rgb. The test for empty is needed because QString::replace
            // with an empty search text would insert the new folder between all characters.
            if (!m_oldDir.isEmpty())
                value.replace(m_oldDir, m_newDir);
            break;
        }
        values << value;
        m_progress.incProgress();
    }
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString& key = table[i].sizes ? kTavikSizesKey : kTavikSettingsKey;
        m_regKeys.SetRegValue(Hive::CurrentUser, key, table[i].name, values[i]);
        m_progress.incProgress();
    }
}

// Brings over the database and pictures if the user wants that, and then, whatever the answer, the
// other folders, the server list and the text files of the db folder.
void Upgrade::copyFiles(const QString& oldDir, const QString& newDir)
{
    if (!QFileInfo(local(oldDir)).isDir())
        return;
    const QString folder = m_folder.root();
    QString mainDir = m_regKeys.get(QStringLiteral("MainDir"));
    QString imageDir = m_regKeys.get(QStringLiteral("ImageDir"));
    const QString cdImageDir = m_regKeys.get(QStringLiteral("CDImageDir"));

    if (m_prompts.message(QStringLiteral("Would You Like to move your Corvath Database and Images to the Tavik Folder?"),
                          platform::Prompts::Buttons::YesNo, platform::Prompts::Icon::Question,
                          QStringLiteral("Relocate Database?"))
        == platform::Prompts::Answer::Yes) {
        m_progress.setText(QStringLiteral("Please Wait- a LONG Time!"));
        const QString dbFolder = folder + QStringLiteral("\\db");
        copyFile(mainDir + QStringLiteral("\\Magic.mdb"), dbFolder + QStringLiteral("\\Magic.mdb"));
        // The picture folder is created even when the old installation has none to copy.
        const QString largeTarget = dbFolder + QStringLiteral("\\Largejpg");
        const QString largeLocal = local(largeTarget);
        if (!largeLocal.isEmpty())
            QDir().mkpath(largeLocal);
        copyFolder(imageDir + QStringLiteral("\\largejpg"), largeTarget);
        // ImageDir names the folder that contains largejpg, not largejpg itself, so both settings
        // become the db folder.
        mainDir = dbFolder;
        imageDir = dbFolder;
    }
    // After a "No" these are still the old program's folders, so Tavik goes on using the database
    // and pictures where they are.
    m_regKeys.set(QStringLiteral("MainDir"), mainDir);
    m_regKeys.set(QStringLiteral("ImageDir"), imageDir);
    m_regKeys.set(QStringLiteral("CDImageDir"), cdImageDir);

    // Each pair holds the folder's name below the old installation and its name below the new one.
    // A folder the old installation lacks is skipped by copyFolder.
    const char* folders[][2] = {{"\\tokens", "\\Tokens"}, {"\\themes", "\\Themes"},   {"\\Decks", "\\Decks"},
                                {"\\Avatars", "\\Avatars"}, {"\\images", "\\Images"}, {"\\Layouts", "\\Layouts"}};
    for (const auto& f : folders) {
        copyFolder(oldDir + QString::fromLatin1(f[0]), newDir + QString::fromLatin1(f[1]));
        m_progress.incProgress();
    }
    copyFile(oldDir + QStringLiteral("\\Serverlist.svl"), newDir + QStringLiteral("\\Serverlist.svl"));
    m_progress.incProgress();

    const QString oldDb = local(oldDir + QStringLiteral("\\db"));
    // The old db folder is optional; without it there is nothing left to do.
    if (oldDb.isEmpty() || !QFileInfo(oldDb).isDir())
        return;
    const QStringList files = QDir(oldDb).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        // Only .txt files are taken, except those whose name contains DbCards.txt or DbSets.txt in
        // any case: notes.txt is copied, while MyDbCards.txt is not.
        if (!name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("DbCards.txt"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("DbSets.txt"), Qt::CaseInsensitive))
            continue;
        copyFile(oldDir + QStringLiteral("\\db\\") + name, newDir + QStringLiteral("\\db\\") + name);
        m_progress.incProgress();
    }
}

} // namespace tavik::foundation::Startup
