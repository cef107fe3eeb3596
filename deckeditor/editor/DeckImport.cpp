/*
 * Imports the chosen deck files into the database and shows the result in the editor. Files with a
 * .dec or .dec.txt ending go to MtgoImport first; if it does not recognise the format, they are
 * converted to an XML file beside the original, which then takes the same route as a chosen XML
 * file. That route parses the file, creates a deck, fills its Deck Info and adds the cards in one
 * transaction. Cards the database lacks by id are looked up by title, and the gaps are collected
 * in two lists that decide whether the deck counts as imported whole.
 */
#include "deckeditor/editor/DeckImport.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckFileStatements.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/editor/DeckFileContext.h"
#include "deckeditor/editor/MtgoImport.h"
#include "deckeditor/files/NetDraftConverter.h"
#include "foundation/grids/GridOps.h"
#include "platform/Cp1252.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavik::deckeditor::editor {

using db::col;
using db::DeckCol;
using foundation::TextId;
namespace Statements = db::DeckStatements;
namespace FileStatements = db::DeckFileStatements;
namespace GridOps = foundation::grids::GridOps;

namespace {

bool IsForeignList(const QString& path)
{
    // The second test is needed because "a.dec.txt" ends in ".txt" and fails the first.
    return path.endsWith(QLatin1String(".dec"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".dec.txt"), Qt::CaseInsensitive);
}

} // namespace

void DeckImport::run()
{
    platform::Prompts::FileOptions options;
    options.mustExist = true;
    options.multiSelect = true;
    const QString chosen = m_context.services.prompts.openFile(
        m_context.text(TextId(11004)), m_context.decksFolder(), QStringLiteral(".xml"),
        QStringLiteral("XML Deck File|*.xml|NetDraft Deck File|*.dec"), options);
    if (chosen.isEmpty())
        return;
    QStringList imported;
    MtgoImport mtgo(m_context);
    // The prompt returns several chosen paths in one string, separated by "|".
    for (const QString& file : chosen.split(u'|', Qt::SkipEmptyParts)) {
        QString path = file;
        if (IsForeignList(path)) {
            const MtgoImport::Result result = mtgo.import(path);
            if (result == MtgoImport::Result::Imported)
                imported << path;
            // Only NotThisFormat falls through to the NetDraft conversion; with another result
            // MtgoImport has already dealt with the file.
            if (result != MtgoImport::Result::NotThisFormat)
                continue;
            convertNetDraft(path);
            // The converter appends to the full name, so "a.dec" becomes "a.dec.xml"; this must
            // match the name convertNetDraft writes.
            path += QStringLiteral(".xml");
        }
        // A deck stored with missing or substituted cards also gives false, so it is left out of
        // the closing list although it stays in the database.
        if (QFileInfo::exists(path) && readXmlDeck(path))
            imported << path;
    }
    if (!imported.isEmpty())
        m_context.inform(m_context.text(TextId(8011), {imported.join(u'\n')}));
}

bool DeckImport::convertNetDraft(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_context.view.reportError(m_context.text(TextId(8027), {path}), QString());
        return false;
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        m_context.view.reportError(m_context.text(TextId(8116), {path}), input.errorString());
        return false;
    }
    // The bytes are decoded as Windows-1252, not as UTF-8 or the system's encoding.
    const QString text = platform::Cp1252::decode(input.readAll());
    const db::DbCardPrintings printings(m_context.db());
    const files::NetDraftResult converted = files::ConvertNetDraft(text, QFileInfo(path).fileName(), printings);
    QSaveFile output(path + QStringLiteral(".xml"));
    if (!output.open(QIODevice::WriteOnly) || output.write(files::EncodeDeckFileText(converted.xml)) < 0
        || !output.commit()) {
        m_context.view.reportError(m_context.text(TextId(8028), {path + QStringLiteral(".xml")}), output.errorString());
        return false;
    }
    // Cards not found do not make the conversion fail: the XML file is already written and can be
    // read.
    if (!converted.notFound.isEmpty()) {
        m_context.inform(QStringLiteral("The following cards were not found in the card database: \n")
                         + converted.notFound.join(u'\n') + u'\n');
    }
    return true;
}

// Returns true only when every card was found by its id. False covers both a failed import and a
// deck stored with gaps, for which reportGaps has told the user.
bool DeckImport::readXmlDeck(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_context.view.reportError(m_context.text(TextId(8078), {path}), file.errorString());
        return false;
    }
    const auto read = files::ReadXmlDeck(file.readAll());
    if (!read) {
        const int id = read.error().code;
        // Only 8023 takes the error text as an argument; other codes are shown as 8026, with the
        // text in the detail.
        m_context.view.reportError(id == 8023 ? m_context.text(TextId(8023), {read.error().text}) : m_context.text(TextId(8026)),
                                   path + u' ' + read.error().text);
        return false;
    }
    // Notes are shown one by one but do not stop the import.
    for (const files::XmlDeckNote& note : read.value().notes)
        m_context.view.reportError(m_context.text(TextId(note.textId), {note.argument}), path);
    const files::XmlDeck& deck = read.value().deck;

    DeckEditorCore& core = m_context.core;
    // The deck shown so far gets its save now, because fillDeckInfo later overwrites the shared
    // Deck Info values.
    core.saveDeck(false);
    QSqlDatabase d = m_context.db();
    const auto taken = Statements::DeckIdByTitle(d, deck.title);
    // A failed query stops the import just as a found title does, so a deck is created only when
    // the title is known to be free.
    if (!taken.ok() || taken.value) {
        m_context.inform(m_context.text(TextId(8022), {deck.title}));
        return false;
    }
    const qint64 deckId = core.createDeck(QStringLiteral("Untitled"));
    if (deckId <= 0)
        return false;
    // The deck and its info are handled before the transaction starts, so the rollback below
    // covers the card rows only.
    fillDeckInfo(deck);

    QStringList missing;
    QStringList substituted;
    QString error;
    if (!d.transaction()) {
        error = QStringLiteral("no transaction");
    } else {
        // From here the error string steers the sequence: each step runs only while it is empty,
        // so the first failure is the one reported, and a failed commit is rolled back too.
        if (auto gone = Statements::DeleteDeckCards(d, deckId); !gone.ok())
            error = gone.error;
        if (error.isEmpty())
            error = addCards(deckId, deck.main, 0, missing, substituted);
        if (error.isEmpty())
            error = addCards(deckId, deck.sideboard, 1, missing, substituted);
        if (error.isEmpty() && !d.commit())
            error = QStringLiteral("commit failed");
        if (!error.isEmpty())
            d.rollback();
    }
    if (!error.isEmpty()) {
        m_context.view.reportError(m_context.text(TextId(8005)), error);
        return false;
    }
    // Removes the changed mark that fillDeckInfo left set; it is reached only after the cards are
    // committed.
    core.clearDeckChanged();
    // The grid again from the database, so the deck stands in its place by title with its
    // counts, and shown.
    core.refreshDecks();
    const int row = GridOps::FindGridRow(core.decks(), col(DeckCol::DeckID), QString::number(deckId));
    // Row 0 is the heading, so only a positive row is a deck. Otherwise the selection handler is
    // called directly so that the shown deck still matches the refreshed grid.
    if (row > 0)
        GridOps::SelectGridRow(core.decks(), row);
    else
        core.gridDecksSelChange();
    m_context.reportGaps(missing, substituted);
    return missing.isEmpty() && substituted.isEmpty();
}

void DeckImport::fillDeckInfo(const files::XmlDeck& deck)
{
    DeckEditorCore& core = m_context.core;
    core.cmdInfo();
    auto& info = core.info;
    info[size_t(col(DeckCol::DeckTitle))] = deck.title;
    // value() gives an empty string for a position outside the list: with 5 types, position 7
    // leaves the type blank.
    info[size_t(col(DeckCol::DeckTypeName))] = core.deckTypes.value(deck.deckType);
    info[size_t(col(DeckCol::Creator))] = deck.creator;
    info[size_t(col(DeckCol::Version))] = deck.version;
    info[size_t(col(DeckCol::Description))] = deck.description;
    info[size_t(col(DeckCol::Email))] = deck.email;
    info[size_t(col(DeckCol::Comments))] = deck.comments;
    // The values were put straight into the array, so the mark is set by hand before the forced
    // save. It is set again afterwards and stays until readXmlDeck has committed the cards.
    core.markDeckChanged();
    core.saveDeck(true);
    core.markDeckChanged();
}

// Returns an empty string on success, otherwise the database error. It opens no transaction of its
// own and may stop after some inserts, so the caller must roll back.
QString DeckImport::addCards(qint64 deckId, const QList<files::DeckFileCard>& cards, int sideboard, QStringList& missing,
                             QStringList& substituted)
{
    QSqlDatabase d = m_context.db();
    for (const files::DeckFileCard& card : cards) {
        qint64 cardId = card.id;
        const auto known = FileStatements::CardExists(d, card.id);
        if (!known.ok())
            return known.error;
        // A known id is used without comparing titles. An unknown one is replaced by a card of the
        // same title, or skipped: of 60 entries with 2 unknown titles, 58 rows are inserted. A
        // title is listed once per entry, so repeated copies repeat in the report.
        if (!known.value) {
            const auto byTitle = FileStatements::HighestCardIdOfTitle(d, card.title);
            if (!byTitle.ok())
                return byTitle.error;
            if (!byTitle.value) {
                missing << card.title;
                continue;
            }
            cardId = *byTitle.value;
            substituted << card.title;
        }
        if (auto put = Statements::InsertDeckCard(d, deckId, cardId, sideboard); !put.ok())
            return put.error;
    }
    return {};
}

} // namespace tavik::deckeditor::editor
