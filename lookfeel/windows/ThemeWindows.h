#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tavik::foundation {
class RegKeys;
}

namespace tavik::lookfeel {

struct KitServices;
struct ColorChooserContext;
class SoundsWindow;
class ThemeEditor;

// What the theme editor needs of the window that opens it: the table window reloads its
// background picture after OK and its buttons after OK and Default. The deck editor and the
// automation socket pass the null host.
class ThemeEditorHost {
public:
    virtual ~ThemeEditorHost() = default;
    virtual void loadBackground() = 0;
    virtual void loadButtons() = 0;
};

class NullThemeEditorHost final : public ThemeEditorHost {
public:
    void loadBackground() override {}
    void loadButtons() override {}
};

// What the theme windows need of their program besides the kit.
struct ThemeServices {
    foundation::RegKeys& regKeys;                        // "UseThemes", "ThemePath"
    ColorChooserContext& colors;                         // the colour chooser's owner and custom colours
    std::function<void(const QString& path)> loadTheme;  // into the theme in force; ThemePath becomes path
    std::function<void()> applyThemeToAll;               // every open window, the editor included
    std::function<void(const QString& message)> reportError;
};

// The theme windows a program keeps: the sound-set dialog, made at first use and kept (hidden
// when not shown) until the program ends, and the theme editor, made at its first showing, kept
// hidden after OK (and shown again as it was left) and destroyed by Cancel.
class ThemeWindows {
public:
    ThemeWindows(KitServices& kit, ThemeServices services);
    ~ThemeWindows();
    ThemeWindows(const ThemeWindows&) = delete;
    ThemeWindows& operator=(const ThemeWindows&) = delete;

    KitServices& kit() const { return m_kit; }
    ThemeServices& services() { return m_services; }
    SoundsWindow& sounds();

    // The editor, made (and loaded) when there is none.
    ThemeEditor& editor(QWidget* owner);
    ThemeEditor* existingEditor() const;

    // Runs the editor modally over the parent; the caller then applies the theme to itself (the
    // table window also makes itself the colour chooser's owner again).
    void showThemeEditor(QWidget* parent, ThemeEditorHost& host);

private:
    KitServices& m_kit;
    ThemeServices m_services;
    QPointer<SoundsWindow> m_sounds;
    QPointer<ThemeEditor> m_editor;
};

} // namespace tavik::lookfeel
