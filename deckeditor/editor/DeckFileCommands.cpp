/*
 * Exports the decks selected in the deck grid as XML files and supplies the folder, message and
 * deck-type steps the import shares. For an export, cmdExport selects the grid rows one after
 * another and exportShownDeck writes whatever deck the editor then shows, so selection must come
 * before each write. Card rows come from the deck-card grid, while the title, type and other
 * details come from the core's Deck Info values. Nothing is read from the database here; the grids
 * and info values are the source.
 */
#include "deckeditor/editor/DeckFileCommands.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/files/XmlDeckFile.h"
#include "foundation/grids/GridOps.h"
#include "foundation/text/TextHelpers.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QSaveFile>

namespace tavik::deckeditor::editor {

using db::CardCol;
using db::col;
using db::DeckCol;
using foundation::TextId;

void DeckFileContext::inform(const QString& message) const
{
    services.prompts.message(message, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information,
                             QStringLiteral("Tavik"));
}

namespace {

// A folder setting as a path of this machine: "\" becomes "/"; inside the data folder its names
// match without regard to case.
QString FolderOfSetting(const platform::DataFolder& data, QString path)
{
    // The path is a by-value copy, so the stored setting is left as it was.
    path.replace(u'\\', u'/');
    // The trailing slash keeps a sibling folder out: with root "/data/tavik", "/data/tavik2/Decks"
    // does not count as inside, while "/data/tavik/Decks/Old" is handed on as "Decks/Old".
    const QString root = data.root() + u'/';
    if (path.startsWith(root))
        return data.ensureFolder(path.mid(root.size()));
    // mkpath also succeeds when the folder already exists; an empty result means it could not be
    // made.
    return QDir().mkpath(path) ? path : QString();
}

} // namespace

QString DeckFileContext::decksFolder() const
{
    const QString stored = services.setting(QStringLiteral("DecksPath"));
    if (stored.isEmpty())
        return services.dataFolder.ensureFolder(platform::Folder::Decks);
    return FolderOfSetting(services.dataFolder, stored);
}

QString DeckFileContext::mtgoFolder() const
{
    QString path = services.setting(QStringLiteral("MtgoFolder"));
    path.replace(u'\\', u'/');
    return path;
}

void DeckFileContext::reportGaps(const QStringList& missing, const QStringList& substituted) const
{
    if (missing.isEmpty() && substituted.isEmpty())
        return;
    // The two parts are separated by a blank line only when both exist. The clipboard gets the
    // report alone; the closing text 8104 is added just for the message box.
    QString report;
    if (!missing.isEmpty())
        report = text(TextId(8102)) + u' ' + missing.join(QStringLiteral(", "));
    if (!substituted.isEmpty()) {
        if (!report.isEmpty())
            report += QStringLiteral("\n\n");
        report += text(TextId(8103)) + u' ' + substituted.join(QStringLiteral(", "));
    }
    // Calling an empty std::function would throw, so the clipboard step is optional.
    if (services.setClipboard)
        services.setClipboard(report);
    inform(report + QStringLiteral("\n\n") + text(TextId(8104)));
}

int DeckFileContext::deckTypePosition() const
{
    // The Deck Info array is indexed by the DeckCol column number. A result of 0 can mean either
    // the first type or no match.
    const QString& type = core.info[size_t(col(DeckCol::DeckTypeName))];
    for (qsizetype i = 0; i < core.deckTypes.size(); ++i) {
        if (core.deckTypes[i].compare(type, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 0;
}

// m_import is initialized from m_context in the header, so m_context must stay declared before it.
DeckFileCommands::DeckFileCommands(DeckEditorCore& core, DeckEditorView& view, DeckFileServices services)
    : m_context{core, view, std::move(services)}
{
}

void DeckFileCommands::cmdExport()
{
    DeckEditorCore& core = m_context.core;
    const auto& deckCards = core.deckCards();
    // Row 0 is the heading, so one row means no cards. Two rows with a blank title also count as
    // empty, but two rows with a title are a one-card deck and pass.
    if (deckCards.rows() < 2 || (deckCards.rows() < 3 && deckCards.textMatrix(1, col(CardCol::CardTitle)).trimmed().isEmpty())) {
        m_context.inform(m_context.text(TextId(8009)));
        return;
    }
    if (!core.DeckView) {
        m_context.inform(m_context.text(TextId(8010)));
        return;
    }
    auto& decks = core.decks();
    // The selection may run upwards: row 5 with rowSel 3 gives 3 to 5, and the lower bound of 1
    // keeps the heading out. Both ends are fixed before the loop because selecting a row changes
    // the selection they are read from.
    const int first = std::max(1, std::min(decks.row(), decks.rowSel()));
    const int last = std::max(decks.row(), decks.rowSel());
    for (int r = first; r <= last && r < decks.rows(); ++r) {
        foundation::grids::GridOps::SelectGridRow(decks, r);
        // Only a cancelled dialog gives false; a failed write is reported and the next deck still
        // follows.
        if (!exportShownDeck())
            return;
    }
}

bool DeckFileCommands::exportShownDeck()
{
    DeckEditorCore& core = m_context.core;
    const auto& decks = core.decks();
    const QString gridTitle = decks.textMatrix(decks.row(), col(DeckCol::DeckTitle));
    platform::Prompts::FileOptions options;
    options.initialName = foundation::SafeFileName(gridTitle);
    options.mustExist = false;
    options.overwriteCheck = true;
    const QString path = m_context.services.prompts.saveFile(m_context.text(TextId(11003)), m_context.decksFolder(),
                                                             QStringLiteral(".xml"), QStringLiteral("XML Deck File|*.xml"),
                                                             options);
    if (path.isEmpty())
        return false;

    files::XmlDeck deck;
    const auto& info = core.info;
    deck.title = info[size_t(col(DeckCol::DeckTitle))];
    // The file holds the type's position, not its name, and the import looks it up in deckTypes
    // again, so the list's order matters to files already written.
    deck.deckType = m_context.deckTypePosition();
    deck.creator = info[size_t(col(DeckCol::Creator))];
    deck.version = info[size_t(col(DeckCol::Version))];
    deck.description = info[size_t(col(DeckCol::Description))];
    deck.email = info[size_t(col(DeckCol::Email))];
    deck.comments = info[size_t(col(DeckCol::Comments))];

    platform::NullProgress none;
    // The null object stands in when no progress window is given, so the calls below need no
    // checks.
    platform::ProgressReporter& progress = m_context.services.progress ? *m_context.services.progress : none;
    const auto& cards = core.deckCards();
    progress.setMax(std::max(0, cards.rows() - 1));
    progress.setText(QStringLiteral("Exporting: ") + deck.title);
    progress.show();
    for (int i = 1; i < cards.rows(); ++i) {
        progress.setProgress(i);
        const QString title = cards.textMatrix(i, col(CardCol::CardTitle));
        if (title.isEmpty())
            continue;
        // One grid row becomes one entry; copies are not merged into a quantity.
        const files::DeckFileCard card{cards.textMatrix(i, col(CardCol::CardID)).toLongLong(), title, true};
        if (cards.textMatrix(i, col(CardCol::Sideboard)) == u"1")
            deck.sideboard.append(card);
        else
            deck.main.append(card);
    }
    const QString stylesheet = m_context.services.dataFolder.root() + QStringLiteral("/db/DeckList.xsl");
    QSaveFile file(path);
    // QSaveFile replaces the target only at commit, so a failure at an earlier step leaves an
    // existing file of that name untouched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(files::WriteXmlDeck(deck, stylesheet)) >= 0
                         && file.commit();
    progress.hide();
    if (!written)
        m_context.view.reportError(m_context.text(TextId(8028), {path}), file.errorString());
    return true;
}

} // namespace tavik::deckeditor::editor
