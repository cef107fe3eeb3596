#pragma once

// The options dialog without widgets: what its fields show when it opens (the values in force),
// and Save, which stores every value in its order and puts it in force at once. The dialog only
// copies its fields into OptionValues and shows what SaveOutcome asks for.

#include "table/core/TableDisplaySettings.h"

#include "session/net/SessionControl.h"
#include "session/net/SessionTicker.h"

#include "foundation/TextId.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace tavik::foundation {
struct AppSettings;
class LanguageTexts;
struct ScreenScale;
namespace db {
class Database;
}
} // namespace tavik::foundation

namespace tavik::table::core {

// The field values of the two dialogs.
struct OptionValues {
    QString databaseFolder; // txtDatabasePath
    QString chosenDbName;   // the file chosen with the database button; empty: none chosen
    QString imageDir;
    QString cdImageDir;
    QString searchDir;
    QString decksPath;
    // The table fields (0/1), AutoShuffle, DefaultLife, the zone defaults and the sentences.
    TableDisplaySettings table;
    QString defaultLife; // txtDefaultLife as typed
    bool showSplash = false;
    bool makeLog = true;
    bool useAdvancedLog = false;
    bool timeStampChat = false;
    int messageLevel = 3;
    bool checkPublicIP = false;
    QString ipAddressSite;
    bool makeServerInfoFile = false;
    int serverInfoInterval = 2; // the list position of cmbSIInterval
    bool disconnectNoPopup = false;
    bool leaveTray = true;
    QString squelch;
    int virtualWidth = 1152;
};

// DisconnectSetting: 1 when the popup is off, plus 4 to keep the seat, else plus 2.
struct DisconnectChoice {
    bool noPopup = false;
    bool leaveTray = false;
};
int EncodeDisconnect(DisconnectChoice choice);
DisconnectChoice DecodeDisconnect(int setting);

// cmbSIInterval: "Never", "5 Minutes" ... "60 Minutes"; a stored position outside the list shows
// the nearest end.
QStringList ServerIntervalEntries();
int ServerIntervalPosition(int stored);

// The zone-default combo boxes: "None", "All", "Self" carrying -2, -1, 0; the entry index of a
// value, -1 when no entry carries it.
QStringList ZoneComboNames();
int ZoneComboValue(int index);
int ZoneComboIndex(int value);

// cmbIPChecker: the two address-echo pages, the stored value as a third entry when it is neither.
QStringList IpCheckerEntries(const QString& stored);

// cmbVRes.
QStringList VirtualWidthEntries();

struct TableFieldRow {
    const char* checkBox;
    foundation::TextId labelId;
    const char* setting;
    int TableDisplaySettings::*field;
};
// The table window's option fields in the order they are shown (the hidden download box last).
std::span<const TableFieldRow> TableFieldRows();

struct ZoneDefaultRow {
    const char* combo; // cmbDCG ...
    foundation::TextId labelId;
    QString setting() const;
    ZoneCodes TableDisplaySettings::*kind; // control, reveal or visible
    int ZoneCodes::*zone;
    const char* settingPrefix; // "Control", "Reveal", "Vis"
    const char* settingZone;   // "Grave", "Lib", "Hand", "Rem", "Temp", "Side"
};
// The 18 combo boxes in the order of their labels: graveyard, library, hand, removed cards,
// temporary stack, sideboard, each with control, reveal and visibility.
std::span<const ZoneDefaultRow> ZoneDefaultRows();

struct SaveOutcome {
    enum class Result {
        Saved,
        PictureFolderMissing, // nothing stored; the dialog stays open
        DatabaseFailed,       // the program ends (status 3) after the report
    };
    Result result = Result::Saved;
    QString message;          // 8036 or 8037 with the folder
    bool askRestart = false;  // the Yes/No box of texts 8038 and 8039
    bool resolutionChanged = false;
    QString sentenceCaption1; // the captions of mnuSentence1 and mnuSentence2
    QString sentenceCaption2;
};

class OptionsModel {
public:
    // Where the values are in force. The session's two settings objects are optional (a window
    // without a session).
    struct InForce {
        foundation::AppSettings& app;
        TableDisplaySettings& table;
        foundation::db::Database& database; // its context gives the settings store and the log
        foundation::LanguageTexts& language;
        foundation::ScreenScale& scale;
        session::net::SessionControl::Settings* control = nullptr;
        session::net::SessionTicker::Settings* ticker = nullptr;
        // Puts a new virtual width in force (the window lays itself out again); none: the scale only.
        std::function<void(int width)> applyWidth = {};
    };

    explicit OptionsModel(InForce inForce)
        : m_in(inForce)
    {
    }

    // The values in force. Switches the web download off while the dialog is open (its box is
    // hidden); Save puts the loaded value back.
    OptionValues load();
    // The slider: in force at once, stored only by Save.
    void setMessageLevel(int level);
    // The database button: the chosen file's folder and name; false when nothing was chosen.
    bool chooseDatabase(OptionValues& values);
    SaveOutcome save(const OptionValues& values);
    // The language button: asks for the language; true when text 1 changed, which puts the
    // resolution of the box in force and asks for a restart.
    bool changeLanguage(int virtualWidth);

    // The status text of a message level (texts 5119 to 5123).
    QString levelText(int level) const;

private:
    bool reopenDatabase(const OptionValues& values);
    void setWidth(int width);

    InForce m_in;
};

} // namespace tavik::table::core
