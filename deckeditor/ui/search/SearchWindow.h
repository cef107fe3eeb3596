#pragma once

#include "deckeditor/search/CardSearch.h"
#include "deckeditor/search/SearchForm.h"
#include "foundation/TextId.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace tavik::foundation {
struct ScreenScale;
}

namespace tavik::deckeditor {

namespace tools {
struct CardToolsHost;
}

// What the search window uses besides the card tools' host and the editor.
struct SearchWindowParts {
    // The card rows of the grid queries.
    QString allCardsQuery;
    // The scale of a small screen (none: 1).
    const foundation::ScreenScale* screen = nullptr;
    // The program's theme for the window (none: unthemed).
    std::function<void(QWidget*)> theme;
    // The folder of search files (none: the data folder's "search").
    std::function<QString()> searchFolder;
};

// The card search window (frmSearch) of the deck editor: keywords, colours, legality, mana
// costs, power and toughness, ownership, rarity and three lists describe the cards wanted; a
// search fills the editor's card grid and hides the window. Searches are saved to and loaded
// from search files. The window stays on top and is hidden, not closed, by its close box.
// What a search asks for is search::BuildSearch's; the window only reads and shows its
// controls as a search::SearchForm.
class SearchWindow final : public QWidget {
    Q_OBJECT
public:
    SearchWindow(tools::CardToolsHost& host, editor::DeckEditorCore& core, editor::DeckEditorView& view,
                 SearchWindowParts parts, QWidget* owner);
    ~SearchWindow() override;

    // Shows the window with the keyword box focused and its text selected.
    void showForSearch();

    // The controls as a form (typed combo texts become their items first), and the form shown.
    search::SearchForm form();
    void showForm(const search::SearchForm& form);

    // The buttons: search, list every card, clear, save and load a search file.
    void cmdList();
    void cmdListAll();
    void cmdClear();
    void cmdSearchSave();
    void cmdSearchLoad();
    // Loads a search file and runs its search; false when it could not be read.
    bool loadFile(const QString& path);
    bool saveFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void placeControls();
    void scaleOnce();
    void fillLists();
    // The colour buttons' pictures from the Images folder (read once).
    void showColourPictures();
    QString text(foundation::TextId id) const;
    QString searchFolder() const;
    void report(foundation::TextId id, const QString& argument, const QString& detail = {});

    tools::CardToolsHost& m_host;
    SearchWindowParts m_parts;
    search::CardSearch m_search;
    search::SearchForm m_form = search::NewSearchForm();
    QHash<QString, QWidget*> m_controls; // by tag
    QHash<QString, QImage> m_colourPictures;
    QLineEdit* m_keywords = nullptr;
    bool m_scaled = false;
};

} // namespace tavik::deckeditor
