#pragma once

#include "lookfeel/theme/ThemeFile.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tavik::lookfeel {

class GButton;
class ThemeBarRow;
class ThemeEditorHost;
class ThemeWindows;

// The theme editor "frmTheme": every field of the theme in force with a live preview on the
// editor itself, the button pictures, fonts, background and card back, the sound set, Load,
// Default, OK (save, then the theme of every window) and Cancel (the file's theme again). Its
// dynamic property "Applying" is true while it fills its controls by code and while the theme is
// applied to it; the change handlers then do nothing.
class ThemeEditor final : public QDialog {
    Q_OBJECT
public:
    ThemeEditor(ThemeWindows& windows, QWidget* owner);
    ~ThemeEditor() override;

    void setHost(ThemeEditorHost* host) { m_host = host; }
    void centreOnOwner();

    // Asks for a file and writes the theme into it in one replacing step; the file becomes the
    // theme path (also in the settings). False when no file was chosen or the write failed.
    bool SaveTheme();

    // What the controls hold, as a theme file writes it (the sound set from its dialog).
    ThemeFileValues values() const;

    const std::vector<ThemeBarRow*>& rows() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    // The load steps; reload: a reload by Load or Default, which maps the button style to the
    // picture colour.
    void load(bool reload);
    void preview();
    void styleChanged(QComboBox* list);
    void chooseFont(QLineEdit* box);
    void browsePicture(QLineEdit* box, const QString& folder, const QString& title);
    void loadClicked();
    void defaultClicked();
    void okClicked();
    void cancelClicked();
    void mapStyleToPicture();

    ThemeWindows& m_windows;
    ThemeEditorHost* m_host = nullptr;
    std::vector<ThemeBarRow*> m_rows;
    QCheckBox* m_useThemes = nullptr;
    QCheckBox* m_customText = nullptr;
    QCheckBox* m_randomCardBack = nullptr;
    QComboBox* m_buttonStyle = nullptr;
    QComboBox* m_buttonRollOver = nullptr;
    QLineEdit* m_buttonFont = nullptr;
    QLineEdit* m_gridFont = nullptr;
    QLineEdit* m_textFont = nullptr;
    QLineEdit* m_background = nullptr;
    QLineEdit* m_cardBack = nullptr;
    QTableWidget* m_grid = nullptr;
    bool m_cancelling = false;
};

} // namespace tavik::lookfeel
