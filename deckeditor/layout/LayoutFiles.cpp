/*
 * Finds, loads, repairs and saves layout files, asking the user where a choice is needed.
 * LoadLayoutFile reads the bytes once and lets ReadLayoutFile judge them, then upgrades the file
 * or sets it aside according to the outcome. Saving writes Custom.del, and the load command copies
 * the chosen file over it, so that file carries the user's layout from one session to the next.
 * Names go through pathOf or inFolder, which settle the folder and the letter case.
 */
#include "deckeditor/layout/LayoutFiles.h"

#include "deckeditor/layout/LayoutFile.h"
#include "foundation/Check.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::deckeditor::layout {

namespace {

using platform::Prompts;

const QString kCustom = QStringLiteral("Custom.del");
const QString kOriginal = QStringLiteral("Original.del");

// An empty file gives empty bytes and later an empty table; only a file that cannot be opened
// gives nothing.
std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The entry of a folder that matches a name in any case, else the name as given.
QString inFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    // Reached only when the exact name is absent, so an exact match wins over one in another case.
    // With no match the given name is returned, ready for a new file.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace

LayoutFiles::LayoutFiles(Prompts& prompts, const platform::DataFolder& folder, Hooks hooks)
    : m_prompts(prompts)
    , m_folder(folder)
    , m_hooks(std::move(hooks))
{
}

QString LayoutFiles::folderPath() const
{
    return m_folder.ensureFolder(platform::Folder::Layouts);
}

QString LayoutFiles::pathOf(const QString& name) const
{
    const QString folder = folderPath();
    QString native = name;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path from elsewhere keeps just its last part: "D:\Old\Mine.del" becomes Mine.del in the
    // Layouts folder.
    if (native.contains(folder, Qt::CaseInsensitive)) {
        const QFileInfo info(native);
        return inFolder(info.path(), info.fileName());
    }
    return inFolder(folder, native.section(QLatin1Char('/'), -1));
}

std::optional<LayoutTable> LayoutFiles::LoadLayoutFile(const QString& name)
{
    const QString path = pathOf(name);
    // When the factory file is missing too, nothing is copied, the read below reports NoFile and
    // the caller gets no table.
    if (!QFileInfo::exists(path)) {
        const QString original = inFolder(folderPath(), kOriginal);
        if (QFileInfo::exists(original))
            QFile::copy(original, path);
    }
    const std::optional<QByteArray> bytes = fileBytes(path);
    LayoutRead read = ReadLayoutFile(bytes);
    if (read.outcome == LayoutReadOutcome::NeedsUpgrade) {
        const Prompts::Answer answer = m_prompts.message(
            QStringLiteral(
                "Your Old Deck Editor Layout needs to be upgraded.  Upgrade it?\nThis may cause display errors"),
            Prompts::Buttons::YesNo, Prompts::Icon::Question, QStringLiteral("Upgrade layout?"));
        const bool yes = answer == Prompts::Answer::Yes;
        // Told before the second read, so the window already knows of the refusal when the table
        // comes back.
        if (!yes && m_hooks.upgradeDeclined)
            m_hooks.upgradeDeclined();
        // The same bytes again, now with an answer, so NeedsUpgrade cannot come back. Converted
        // bytes arrive only with a full table; if the converted text proves corrupt, the file on
        // disk is still the old form and that is what the backup holds.
        read = ReadLayoutFile(bytes, yes ? UpgradeAnswer::Yes : UpgradeAnswer::No);
        if (read.upgraded) {
            QFile::remove(path);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(*read.upgraded);
        }
    }
    if (read.outcome == LayoutReadOutcome::Corrupt) {
        const QString backup = path + QStringLiteral(".backup");
        // QFile::copy does not overwrite, so an earlier backup has to go first; one backup is kept
        // for each file name. With the corrupt file removed, the next load of this name starts
        // from the factory layout.
        QFile::remove(backup);
        QFile::copy(path, backup);
        QFile::remove(path);
        m_prompts.message(QStringLiteral("The Layout file is currupt, Please select a different layout file"),
                          Prompts::Buttons::Ok, Prompts::Icon::Critical, QStringLiteral("Error"));
        TAVIK_CHECK(m_hooks.chooseAnother, return std::nullopt);
        m_hooks.chooseAnother();
        return std::nullopt;
    }
    // A missing or unreadable file ends here without a message, and an unreadable one stays on
    // disk as it was.
    if (read.outcome != LayoutReadOutcome::Table)
        return std::nullopt;
    return read.table;
}

bool LayoutFiles::writeFile(const QString& path, const LayoutTable& table) const
{
    QFile::remove(path);
    QFile out(path);
    const QByteArray bytes = WriteLayoutFile(table);
    // A short write counts as a failure, as does a file that cannot be opened.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

bool LayoutFiles::save(const LayoutTable& table)
{
    return writeFile(pathOf(kCustom), table);
}

// Custom.del is written before the name is asked for, so a false result after a cancelled question
// still leaves the layout saved there.
bool LayoutFiles::saveAs(const LayoutTable& table)
{
    if (!save(table))
        return false;
    for (;;) {
        const QString name =
            m_prompts
                .input(QStringLiteral("Enter the name of your Layout:"), QStringLiteral("Save Layout As"), QString())
                .trimmed();
        // Cancelling and entering nothing but blanks both end here.
        if (name.isEmpty())
            return false;
        const QString path = inFolder(folderPath(), name + QStringLiteral(".del"));
        if (QFileInfo::exists(path)) {
            const Prompts::Answer answer = m_prompts.message(
                QLatin1Char('"') + QDir::toNativeSeparators(path) + QStringLiteral("\" Exists.  Overwrite?"),
                Prompts::Buttons::YesNoCancel, Prompts::Icon::Question, QStringLiteral("Layout File Exists!"));
            // No goes back to the name question; Cancel leaves without writing the named file.
            if (answer == Prompts::Answer::No)
                continue;
            if (answer != Prompts::Answer::Yes)
                return false;
        }
        return writeFile(path, table);
    }
}

LayoutFiles::Loaded LayoutFiles::loadLayoutFileCommand(int activeEntries)
{
    Prompts::FileOptions options;
    options.mustExist = true;
    const QString chosen =
        m_prompts.openFile(QStringLiteral("Load Deck Editor Layout"), folderPath(), QStringLiteral("del"),
                           QStringLiteral("Deck Editor Layout (*.del)|*.del"), options);
    if (chosen.isEmpty())
        return Loaded::Cancelled;
    const QString custom = pathOf(kCustom);
    // Choosing Custom.del itself must skip the copy, since removing it first would destroy the
    // only source. Canonical paths also catch the same file reached by another spelling of its
    // path.
    if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(custom).canonicalFilePath()) {
        QFile::remove(custom);
        QFile::copy(chosen, custom);
    }
    // The caller carries out the restart; nothing is read here. Three entries restart the editor,
    // two lead to the single read below.
    if (activeEntries >= 3) {
        m_prompts.message(QStringLiteral("The Deck Editor Will Now Restart"), Prompts::Buttons::Ok, Prompts::Icon::None,
                          QStringLiteral("Closing"));
        return Loaded::Restart;
    }
    (void)LoadLayoutFile(chosen);
    // Although its table is dropped, the read has run the upgrade question and the handling of a
    // corrupt file.
    return Loaded::ReadOnce;
}

} // namespace tavik::deckeditor::layout
