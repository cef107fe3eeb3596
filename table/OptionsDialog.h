#pragma once

// The options dialog (frmOptions) and its zone-defaults dialog (frmDefaults). The fields show the
// values in force; Save hands them to the options model, which stores them and puts them in force.

#include "table/core/OptionsModel.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QLayout;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace tavik::foundation {
struct AppContext;
}
namespace tavik::lookfeel {
struct KitServices;
}

namespace tavik::table {

class TableWindow;

class DefaultsDialog final : public QDialog {
    Q_OBJECT
public:
    DefaultsDialog(const foundation::AppContext& context, QWidget* owner);

    void setValues(const core::TableDisplaySettings& values);
    // The chosen zone defaults and life written into values.
    void read(core::TableDisplaySettings& values, QString& life) const;

    std::array<QComboBox*, 18> combos{};
    QLineEdit* txtDefaultLife = nullptr;
    QPushButton* cmdOK = nullptr;
};

class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        core::OptionsModel::InForce inForce;
        lookfeel::KitServices* kit = nullptr; // the folder chooser; none: the buttons do nothing
        std::function<void(QWidget*)> theme = {};
        // After a Save: the sentence captions, a new resolution (already in force).
        std::function<void(const core::SaveOutcome&)> saved = {};
        // Yes to the restart question.
        std::function<void()> restart = {};
        // The database could not be reopened (the report has been shown): the program ends.
        std::function<void()> endProgram = {};
        // The language changed: every open window takes it.
        std::function<void()> relocalize = {};
    };

    OptionsDialog(Parts parts, foundation::AppContext& context, QWidget* owner);
    ~OptionsDialog() override;

    DefaultsDialog* defaults() const { return m_defaults; }

    QLineEdit* txtDatabasePath = nullptr;
    QLineEdit* txtImagePath = nullptr;
    QLineEdit* txtCDImagePath = nullptr;
    QLineEdit* txtSearchPath = nullptr;
    QLineEdit* TxtDecksPath = nullptr;
    QLineEdit* TxtPredif1 = nullptr;
    QLineEdit* TxtPredif2 = nullptr;
    QLineEdit* txtSquelch = nullptr;
    std::array<QCheckBox*, 11> tableBoxes{}; // in core::TableFieldRows() order
    QCheckBox* chkAutoShuffle = nullptr;
    QCheckBox* chkShowSplash = nullptr;
    QCheckBox* chkWriteLog = nullptr;
    QCheckBox* chkUseAdvancedLog = nullptr;
    QCheckBox* chkTimeStampChat = nullptr;
    QCheckBox* chkCheckPubIP = nullptr;
    QCheckBox* chkServerInfo = nullptr;
    QCheckBox* chkDisableDisconnectPopup = nullptr;
    QRadioButton* optRemoveTray = nullptr;
    QRadioButton* optLeaveTray = nullptr;
    QSlider* sldVerbose = nullptr;
    QLabel* lblMsgLevelStatus = nullptr;
    QComboBox* cmbIPChecker = nullptr;
    QComboBox* cmbSIInterval = nullptr;
    QComboBox* cmbVRes = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdResetDefaults = nullptr;
    QPushButton* cmdLanguage = nullptr;

private:
    void showValues();
    // Fixes the size: whole, or as high as the screen allows with the groups scrolling.
    void fitScreen(QScrollArea* scroll, QLayout* buttons);
    core::OptionValues fieldValues() const;
    void chooseFolder(QLineEdit* box);
    void save();
    void changeLanguage();
    bool askRestart();

    Parts m_parts;
    foundation::AppContext& m_context;
    core::OptionsModel m_model;
    core::OptionValues m_loaded;
    QPointer<DefaultsDialog> m_defaults;
};

// Adds mnuOptions to the table window's GAME menu; it opens the options dialog modally, owned by
// the window.
void AddOptionsEntry(TableWindow& window, foundation::AppContext& context, OptionsDialog::Parts parts);

} // namespace tavik::table
