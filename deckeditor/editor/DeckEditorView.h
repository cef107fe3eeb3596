#pragma once

#include <QtGlobal>
#include <QString>

namespace tavik::deckeditor::editor {

// What the deck editor's rules ask of its window. Controls are named by their object names
// ("fraDeckInfo", "gridDeckCards", ...). Tests fake it.
class DeckEditorView {
public:
    virtual ~DeckEditorView() = default;
    virtual void setCardText(const QString& text) = 0;
    // The card's picture, with the tool tip it shows.
    virtual void showCardPicture(qint32 cardId, const QString& toolTip) = 0;
    virtual void setDeckSelectionColour(quint32 argb) = 0;
    virtual void bringToFront(const QString& control) = 0;
    virtual void sendToBack(const QString& control) = 0;
    virtual void setControlVisible(const QString& control, bool visible) = 0;
    virtual void setFocusTo(const QString& control) = 0;
    virtual void applyActiveLayout() = 0;
    virtual void showSearchWindow() = 0;
    // The counts, the Deck Info values or the type list changed.
    virtual void refreshShownValues() = 0;
    // Prompts: true for OK / Yes.
    virtual bool askOkCancel(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    // The common error report.
    virtual void reportError(const QString& text, const QString& detail) = 0;
    // Unloads the window (closing runs its own steps).
    virtual void unload() = 0;
};

} // namespace tavik::deckeditor::editor
