#pragma once

#include "chat/theme/ChatTheme.h"
#include "lookfeel/Localize.h"
#include "lookfeel/color/OleColor.h"
#include "lookfeel/color/PickColor.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace tavik::foundation {
class RegKeys;
}
namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform
namespace tavik::lookfeel {
class ThemeBarRow;
}

namespace tavik::chat {

class ChatSettings;
class MainWindow;
struct ChatThemeHooks;

// The chat colour chooser's owner and its custom colours, kept raw (four characters per colour,
// zero characters included) in the chat setting "CustomColors".
lookfeel::ColorChooserContext chatColorChooser(foundation::RegKeys& regKeys);

// The colour chooser of the chat theme: the kit's chooser on the chat program's custom colours.
// The chosen colour after OK, the start colour otherwise; the custom colours are stored either way.
lookfeel::OleColor PickChatColor(lookfeel::OleColor start, lookfeel::ColorChooserContext& chooser);

// OK's last step: the chat theme on every loaded window: the main window's chat windows, the
// program's other open windows ("frm..."; the dialogs, the editor) and the main window itself.
void themeEveryWindow(MainWindow& main, const ChatThemeHooks& theme);

// What the chat theme editor works on: the theme in force and the program around it.
struct ChatThemeEditorServices {
    ChatTheme& theme;
    const IrcColorTable& colors;
    const platform::DataFolder& data;
    foundation::RegKeys& regKeys; // "UseThemes"
    ChatSettings& settings;       // "ThemePath"
    platform::Prompts& prompts;   // the file choices
    lookfeel::TextLookup texts;   // captions and titles
    lookfeel::ColorChooserContext& chooser;
    std::function<void()> themeEveryWindow; // the chat windows, open dialogs and the main window
};

// frmTheme of TavikChat: the chat theme with a live preview on the editor itself: eight colour
// roles, the button pictures, three fonts, and the colour and font of each of the twenty text
// types (their samples "ChatText"(0..19); a left click picks a colour from the sixteen boxes
// "txtColor"(0..15), a right click a font). Load, Default, OK (save, then the theme of every
// window) and Cancel (the file's theme again). Its dynamic property "Applying" is true while it
// fills its controls by code and while the theme is applied to it.
class ChatThemeEditor final : public QDialog {
    Q_OBJECT
public:
    ChatThemeEditor(ChatThemeEditorServices services, QWidget* owner);
    ~ChatThemeEditor() override;

    // Centres the editor on its owner (on the screen without one).
    void centreOnOwner();

    // Asks for a file and writes the chat theme into it in one replacing step; the file becomes
    // ThemePath, stored. False when no file was chosen or the write failed.
    bool SaveTheme();

    // The selected text type (-1: none).
    int selectedType() const { return m_selected; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* buildSamples();
    // The load steps: the file of ThemePath, the preview, then every control from the theme.
    void load();
    void preview();
    void styleChanged(QComboBox* list);
    void chooseBoxFont(QLineEdit* box);
    void sampleClicked(int type, Qt::MouseButton button);
    void colorBoxClicked(int number);
    void loadClicked();
    void defaultClicked();
    void okClicked();
    void cancelClicked();
    // The file ThemePath names, when it exists (the file dialogs start there).
    QString existingThemeFile() const;
    void reloadTheme();
    // Unloads the editor: hidden now, deleted by the event loop.
    void unload();

    ChatThemeEditorServices m_s;
    std::vector<lookfeel::ThemeBarRow*> m_rows;
    QCheckBox* m_useThemes = nullptr;
    QCheckBox* m_customText = nullptr;
    QComboBox* m_buttonStyle = nullptr;
    QComboBox* m_buttonRollOver = nullptr;
    std::array<QLineEdit*, 3> m_fontBoxes{}; // button, grid, text
    std::array<QLineEdit*, kChatTextTypes> m_samples{};
    std::array<QLineEdit*, 16> m_colorBoxes{};
    QFrame* m_chooser = nullptr;
    int m_selected = -1;
    bool m_unloading = false;
};

// The one chat theme editor of the program, made when it is shown and gone after OK or Cancel.
class ChatThemeEditors {
public:
    ChatThemeEditors(ChatThemeEditorServices services, QWidget* owner);

    // Shows the editor (made when there is none) with the tag; tag "1" shows it modally and
    // returns when it closes, any other without waiting.
    void showChatThemeEditor(const QString& tag);
    ChatThemeEditor* editor() const { return m_editor; }

private:
    ChatThemeEditorServices m_services;
    QPointer<QWidget> m_owner;
    QPointer<ChatThemeEditor> m_editor;
};

} // namespace tavik::chat
