#pragma once

#include "foundation/TextId.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace tavik::platform {
class DataFolder;
class ProgressReporter;
class Prompts;
} // namespace tavik::platform

namespace tavik::deckeditor::editor {

class DeckEditorCore;
class DeckEditorView;

// What the deck file commands use of the program.
struct DeckFileServices {
    std::function<QSqlDatabase()> database;
    std::function<QString(foundation::TextId, const QStringList&)> text;
    platform::Prompts& prompts;
    // The progress window of the export; none: nothing shown.
    platform::ProgressReporter* progress = nullptr;
    // The data folder: the stylesheet's folder, the db folder's map files, "Unknown Cards".
    const platform::DataFolder& dataFolder;
    // A setting under Settings (DecksPath, MtgoFolder).
    std::function<QString(const QString& name)> setting;
    // Replaces the clipboard's text.
    std::function<void(const QString&)> setClipboard;
};

// The editor, its window and the services, with the steps the commands share.
struct DeckFileContext {
    DeckEditorCore& core;
    DeckEditorView& view;
    DeckFileServices services;

    QSqlDatabase db() const { return services.database(); }
    QString text(foundation::TextId id, const QStringList& args = {}) const { return services.text(id, args); }
    // A plain message box (information).
    void inform(const QString& message) const;
    // The deck folder (DecksPath; the data folder's Decks when empty), made when missing.
    QString decksFolder() const;
    // The Magic Online folder (MtgoFolder), "" when not set.
    QString mtgoFolder() const;
    // After an import with cards missing or found by title only: the report (8102 and the missing
    // titles, then 8103 and the substituted ones) goes to the clipboard and is shown with 8104.
    void reportGaps(const QStringList& missing, const QStringList& substituted) const;
    // The position of the deck's type (the Deck Info value) in the type list, 0 when none.
    int deckTypePosition() const;
};

} // namespace tavik::deckeditor::editor
