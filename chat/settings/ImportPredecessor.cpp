/*
 * Carries an earlier chat program's settings, list files and themes over to this one.
 * ImportPredecessorSettings consults the stored Chat_Upgrade outcome, looks for the old
 * installation and asks the user, then reads the old values through PredecessorKey into the shared
 * ChatSettings fields, copies the files and writes the fields out through their setters. finish
 * records the outcome last, so a run that stops before it is not taken as decided. The import has
 * to precede LoadChatSettings, which fills the same fields from the chat settings key written
 * here.
 */
#include "chat/settings/ImportPredecessor.h"

#include "chat/ChatContext.h"
#include "chat/settings/LoadChatSettings.h"
#include "chat/settings/SettingsText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tavik::chat {

using foundation::Hive;
using foundation::kChatSettingsKey;
using foundation::kTavikSettingsKey;
using platform::Prompts;

namespace {

// Reads of the predecessor's key: a text that does not convert leaves the field as it was.
class PredecessorKey {
public:
    // Only a reference is kept, so the RegKeys object must outlive this one.
    explicit PredecessorKey(const foundation::RegKeys& reg)
        : m_reg(reg)
    {
    }
    QString text(const QString& name, const QString& defaultValue) const
    {
        return m_reg.GetRegValue(Hive::CurrentUser, kPredecessorChatKey, name, defaultValue);
    }
    // The default goes through the same text conversion as a stored value: an absent value gives
    // the default, while a stored "yes" gives nullopt and leaves the field alone.
    void read(const QString& name, bool defaultValue, bool& field) const
    {
        if (const auto v = boolFromText(text(name, boolText(defaultValue))))
            field = *v;
    }
    // With a default of 15, an absent value gives 15, a stored "20" gives 20, and "abc" keeps
    // whatever number the field already had.
    void read(const QString& name, qint32 defaultValue, qint32& field) const
    {
        if (const auto v = wholeFromText(text(name, QString::number(defaultValue))))
            field = *v;
    }
    void read(const QString& name, const QString& defaultValue, QString& field) const
    {
        field = text(name, defaultValue);
    }

private:
    const foundation::RegKeys& m_reg;
};

bool copyOver(const QString& from, const QString& to)
{
    // A predecessor folder that is the program folder itself: nothing to copy, nothing to lose.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    // QFile::copy refuses to write over an existing file, so the target is removed first. The
    // same-file test above must stay ahead of this, or the removal would delete the source itself.
    if (QFileInfo::exists(to))
        QFile::remove(to);
    return QFile::copy(from, to);
}

// Copies the regular files and folders below from into to, overwriting; links are not followed,
// so nothing outside the predecessor's folder is read.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // Subdirectories without FollowSymlinks does not enter linked folders, so a link back to a
    // parent cannot make the walk endless.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        // The path below the source is rebuilt below the target: "sub/a.png" under from becomes
        // "sub/a.png" under to. Folders are created as entries of their own, so empty ones are
        // carried over too.
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isDir())
            QDir().mkpath(target);
        else if (info.isFile())
            copyOver(path, target);
    }
}

// A file or folder that is missing in the old installation is skipped, and the results of the
// single copies are not passed on, so the import goes ahead whatever was found.
void copyPredecessorFiles(const platform::DataFolder& data, const QString& predecessorDir)
{
    const platform::DataFolder old(predecessorDir);
    // Gives the full path only for a regular file that is not a link; an empty text means there is
    // nothing to copy.
    const auto existingFile = [&old](const QString& relative) {
        const QString p = old.resolve(relative);
        const QFileInfo info(p);
        return !p.isEmpty() && info.isFile() && !info.isSymLink() ? p : QString();
    };

    // QFile::copy does not create folders, so the db folder has to exist before its file is
    // copied; when ensureFolder returns empty, the file is left out.
    if (const QString p = existingFile(QStringLiteral("db\\AutoJoins.lst")); !p.isEmpty())
        if (!data.ensureFolder(platform::Folder::Db).isEmpty())
            copyOver(p, data.resolve(QStringLiteral("db\\AutoJoins.lst")));
    for (const QString& name : {QStringLiteral("commandsc.lst"), QStringLiteral("Ignore.lst")})
        if (const QString p = existingFile(name); !p.isEmpty())
            copyOver(p, data.resolve(name));

    const QString themes = old.resolve(platform::Folder::Themes);
    const QFileInfo themesInfo(themes);
    if (!themes.isEmpty() && themesInfo.isDir() && !themesInfo.isSymLink()) {
        const QString target = data.ensureFolder(platform::Folder::Themes);
        if (!target.isEmpty())
            copyTree(themes, target);
    }
}

// Stores "True" or "False" in Chat_Upgrade; either one makes later calls of
// ImportPredecessorSettings return before any question is asked.
void finish(ChatContext& c, bool imported)
{
    c.reg.SetRegValue(Hive::CurrentUser, kChatSettingsKey, QStringLiteral("Chat_Upgrade"), boolText(imported));
}

} // namespace

ImportResult ImportPredecessorSettings(ChatContext& c)
{
    // The value is read twice with opposite defaults to tell three cases apart. "True" returns at
    // the first test and "False" at the second; an absent value reads as "False" first and "True"
    // second, so both tests pass it on and the import is offered. Text that is neither takes the
    // same way through value_or.
    const QString upgradeName = QStringLiteral("Chat_Upgrade");
    if (boolFromText(c.reg.GetRegValue(Hive::CurrentUser, kChatSettingsKey, upgradeName, QStringLiteral("False")))
            .value_or(false))
        return ImportResult::Imported;
    if (!boolFromText(c.reg.GetRegValue(Hive::CurrentUser, kChatSettingsKey, upgradeName, QStringLiteral("True")))
             .value_or(true))
        return ImportResult::NotImported;

    // Two forms of the folder are kept: predecessorPath with forward slashes for the Qt file
    // calls, and predecessorDir as stored, to be matched against the text of the old theme path
    // further down.
    const QString predecessorDir =
        c.reg.GetRegValue(Hive::LocalMachine, kPredecessorInstallKey, QStringLiteral("Install_Dir"), QString());
    QString predecessorPath = predecessorDir;
    predecessorPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (predecessorDir.isEmpty() || !QFileInfo(predecessorPath).isDir()) {
        finish(c, false);
        return ImportResult::NotImported;
    }

    const Prompts::Answer answer =
        c.prompts.message(QStringLiteral("Tavik Chat has found an installtion of CorvChat. Would you like to upgrade?"),
                          Prompts::Buttons::YesNo, Prompts::Icon::Question, QStringLiteral("Upgrade CorvChat?"));
    if (answer != Prompts::Answer::Yes) {
        finish(c, false);
        return ImportResult::NotImported;
    }

    // This exit does not call finish, so Chat_Upgrade stays as it was and the next start offers
    // the import again.
    if (c.reg.GetRegValue(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("MainDir"), QString()).isEmpty()) {
        c.prompts.message(QStringLiteral("You must run Tavik before attempting a chat upgrade, please run Tavik"),
                          Prompts::Buttons::Ok, Prompts::Icon::Critical, QStringLiteral("Upgrade Error"));
        return ImportResult::MustExit;
    }

    ChatSettings& s = c.settings;
    const PredecessorKey old(c.reg);
    const QString root = c.data.root();
    bool useThemes = false;

    // All old values are read into the fields before any is stored. Since the fields start as
    // False, 0 or empty, an unreadable old value is stored as that, not as the default named here.
    old.read(QStringLiteral("WriteLog"), true, s.WriteLog);
    old.read(QStringLiteral("UseAdvancedLog"), true, s.UseAdvancedLog);
    // Value names are looked up exactly as written. IndivdualLog here and NoticeEnable below
    // differ from the IndividualLog and NoticeEnabled that LoadChatSettings reads.
    old.read(QStringLiteral("IndivdualLog"), true, s.IndividualLog);
    old.read(QStringLiteral("TimeStampChat"), true, s.TimeStampChat);
    old.read(QStringLiteral("PlayerName"), QString(), s.PlayerName);
    if (c.CurrentNicks.isEmpty())
        c.CurrentNicks.append(QString());
    c.CurrentNicks[0] = s.PlayerName;
    // Unlike the defaults drawn in LoadChatSettings, a nick drawn here is stored by the setters
    // below and so stays the same on later starts.
    old.read(QStringLiteral("Alternate1"), drawAlternateNick(), s.Alternate1);
    old.read(QStringLiteral("Alternate2"), drawAlternateNick(), s.Alternate2);
    old.read(QStringLiteral("ChatPassword"), QString(), s.ChatPassword);
    old.read(QStringLiteral("Email"), QString(), s.Email);
    old.read(QStringLiteral("RegisterNicks"), true, s.RegisterNicks);
    old.read(QStringLiteral("EnableIgnore"), true, s.EnableIgnore);
    // Some defaults are the import's own: an absent QueryServers counts as False here but as True
    // in LoadChatSettings.
    old.read(QStringLiteral("QueryServers"), false, s.QueryServers);
    old.read(QStringLiteral("ShortStyleAd"), true, s.ShortStyleAd);
    old.read(QStringLiteral("ListViewIcon"), false, s.ListViewIcon);
    old.read(QStringLiteral("NoticeInterval"), 15, s.NoticeInterval);
    old.read(QStringLiteral("NoticeEnable"), true, s.NoticeEnabled);
    old.read(QStringLiteral("CustomMessage"), QStringLiteral("Public Servers!"), s.CustomMessage);
    old.read(QStringLiteral("AutoShowServerList"), true, s.AutoShowServerList);
    old.read(QStringLiteral("AutoConnectOnInvite"), false, s.AutoConnectOnInvite);
    old.read(QStringLiteral("AutoAdvertise"), true, s.AutoAdvertise);
    old.read(QStringLiteral("BanMask"), 0, s.BanMask);
    old.read(QStringLiteral("AutoReconnect"), false, s.AutoReconnect);
    // This fills the run-time flag itself. LoadChatSettings sets the flag to True at most and
    // never clears it, so an imported True stays in force for this run.
    old.read(QStringLiteral("ConnectOnStart"), false, s.ConnectOnStart);
    old.read(QStringLiteral("ThemePath"), root + QStringLiteral("\\Themes\\Default.TavikCTheme"), s.ThemePath);
    old.read(QStringLiteral("UseThemes"), false, useThemes);

    // The files go into the program folder (the data folder), which also takes the predecessor's
    // place in the theme path; no installation folder is involved.
    copyPredecessorFiles(c.data, predecessorPath);
    QString themePath = s.ThemePath;
    // With Install_Dir "C:\Old" and root "D:\New", "C:\Old\Themes\A" becomes "D:\New\Themes\A"; a
    // theme path outside the old folder is kept. predecessorDir cannot be empty here, which
    // matters because replacing an empty text would insert root before every character.
    themePath.replace(predecessorDir, root, Qt::CaseSensitive);

    s.setWriteLog(s.WriteLog);
    s.setUseAdvancedLog(s.UseAdvancedLog);
    s.setIndividualLog(s.IndividualLog);
    s.setTimeStampChat(s.TimeStampChat);
    s.setPlayerName(s.PlayerName);
    s.setAlternate1(s.Alternate1);
    s.setAlternate2(s.Alternate2);
    s.setChatPassword(s.ChatPassword);
    s.setEmail(s.Email);
    s.setRegisterNicks(s.RegisterNicks);
    s.setEnableIgnore(s.EnableIgnore);
    s.setQueryServers(s.QueryServers);
    s.setShortStyleAd(s.ShortStyleAd);
    s.setListViewIcon(s.ListViewIcon);
    s.setNoticeInterval(s.NoticeInterval);
    s.setNoticeEnabled(s.NoticeEnabled);
    s.setCustomMessage(s.CustomMessage);
    s.setAutoShowServerList(s.AutoShowServerList);
    s.setAutoConnectOnInvite(s.AutoConnectOnInvite);
    s.setAutoAdvertise(s.AutoAdvertise);
    s.setBanMask(s.BanMask);
    s.setAutoReconnect(s.AutoReconnect);
    s.storeConnectOnStart(s.ConnectOnStart);
    s.setThemePath(themePath);
    // UseThemes has no field in ChatSettings, so it is written to the key directly.
    c.reg.SetRegValue(Hive::CurrentUser, kChatSettingsKey, QStringLiteral("UseThemes"), boolText(useThemes));

    finish(c, true);
    return ImportResult::Imported;
}

} // namespace tavik::chat
