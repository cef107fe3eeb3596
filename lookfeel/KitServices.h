#pragma once

#include "foundation/TextId.h"
#include "lookfeel/Localize.h"

#include <QString>

#include <functional>

class QApplication;
class QWidget;

namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform

namespace tavik::lookfeel {

struct ThemeSettings;

// What a program tells the kit's windows about itself.
struct ProductData {
    QString name;         // "Tavik": also the file name of its pictures in Images and its read-me
    QString company;      // "Velmar"
    QString description;  // its file description
    QString copyright;
    QString version;      // major.minor.revision
};

// The product data of Tavik and of TavikChat, from the build's settings.
ProductData tavikProduct();
ProductData tavikChatProduct();

// The services the kit's shared windows use, one set per program.
struct KitServices {
    ProductData product;
    TextLookup texts;                                   // a text id in the user's language
    ThemeSettings& theme;                               // the theme in force
    const platform::DataFolder& dataFolder;             // the program folder
    platform::Prompts& prompts;                         // boxes; open questions register here
    std::function<void(QWidget*)> applyTheme;           // the program's theme for a window
    std::function<void(QWidget*)> localize;             // its language for a window
    std::function<bool(const QString& target)> shellOpen; // opens a file or address, reports nothing
    std::function<QString()> playerName;
    std::function<QString(const QString&)> escape;      // field escaping of the program

    QString text(foundation::TextId id) const { return texts ? texts(id.value) : QString(); }
    // programFolder/Images/<product name><suffix> (".ico", ".jpg"), found without regard to case.
    QString imageFile(const QString& suffix) const;
};

// First thing of both programs: the Fusion style, and the fonts themes name (Tahoma, MS Sans
// Serif, Arial; Times New Roman) drawn with Liberation Sans and Liberation Serif.
void initKitStyle(QApplication& app);

// Keeps a window above the others (or not), without moving or sizing it.
void SetTopMost(QWidget* window, bool on);

// Puts a window in the middle of the screen it is on (the primary screen before it is shown).
void CentreOnScreen(QWidget* window);

// Scales a control's position and size by the factors (small screens); fonts follow the smaller.
void ScaleControl(QWidget* control, double scaleX, double scaleY);

// Twips of the design as pixels (15 twips a pixel).
inline constexpr int kTwipsPerPixel = 15;
constexpr int twips(int t)
{
    return (t + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace tavik::lookfeel
