#pragma once

#include "foundation/TextId.h"
#include "lookfeel/color/OleColor.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QScrollBar;
class QWidget;

namespace tavik::platform {
class DataFolder;
}

namespace tavik::lookfeel {

class GButton;

// One colour role's row of a theme editor: the horizontal bars "HScrollRed" + role,
// "HScrollGreen" + role and "HScrollBlue" + role (0..255) and the caption-less colour button
// "cmd" + role + "PickColor". While the window's dynamic property "Applying" is true (a fill by
// code) the bars' changes do nothing; otherwise a bar sets its channel and the window previews.
// The colour button asks the picker and sets the three bars, whose changes then preview.
class ThemeBarRow final : public QObject {
    Q_OBJECT
public:
    struct Binding {
        std::function<OleColor()> color;                      // the role's colour now
        std::function<void(int channel, int value)> setChannel; // 0 red, 1 green, 2 blue
        std::function<void()> preview;
        std::function<OleColor(OleColor start)> pick;         // the colour chooser
    };

    // The controls are children of parent; window carries "Applying".
    ThemeBarRow(QWidget* window, QWidget* parent, const QString& role, Binding binding);

    QScrollBar* bar(int channel) const { return m_bars.at(size_t(channel)); }
    GButton* button() const { return m_button; }
    const QString& role() const { return m_role; }

    // Puts a colour on the bars (the caller guards with "Applying" when it must not preview).
    void setColor(OleColor color);

    // 0, 1 or 2 for a bar named "HScroll" + "Red"/"Green"/"Blue" + role; -1 otherwise.
    static int channelOf(const QString& barName);

private:
    void barChanged(QScrollBar* bar);
    void pickClicked();

    QWidget* m_window;
    QString m_role;
    Binding m_binding;
    std::array<QScrollBar*, 3> m_bars{};
    GButton* m_button = nullptr;
};

// Fills the button-picture lists of a theme editor: "No Image", then every Buttons/*.bmp name.
void fillPictureLists(const std::initializer_list<QComboBox*>& lists, const platform::DataFolder& dataFolder);

// The caption of a colour role's row (a language text), shared by the theme editors.
foundation::TextId roleCaption(ColorRole role);

// True while a window fills its controls by code (its dynamic property "Applying").
bool isApplying(const QWidget* window);

} // namespace tavik::lookfeel
