#pragma once

#include "lookfeel/Localize.h"

#include <QDialog>
#include <QtGlobal>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavik::foundation {
class CardInfoCache;
class Pictures;
} // namespace tavik::foundation

namespace tavik::table {

// The card information window (frmCardInfo): one card record in full with its large picture.
// A fixed tool window on top of the others, centred on its owner. It closes on OK, on Escape
// without a modifier key and on Ctrl+C (the release of C with only Ctrl held).
class CardInfoWindow : public QDialog {
    Q_OBJECT
public:
    CardInfoWindow(foundation::CardInfoCache& cache, foundation::Pictures& pictures,
                   const lookfeel::TextLookup& texts, QWidget* owner = nullptr);

    // Fills the window from the card's record (loading it when missing) and draws its picture.
    void SetCard(qint32 cardId);

    static constexpr QSize kPictureSize{223, 310};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True when the key event closes the window.
    bool handleKey(QKeyEvent* event);

    foundation::CardInfoCache& m_cache;
    foundation::Pictures& m_pictures;

    QLineEdit* txtName;
    QLineEdit* txtSet;
    QLineEdit* txtColor;
    QLineEdit* txtCastingCost;
    QLineEdit* txtSpellType;
    QLineEdit* txtCreatureClass;
    QLineEdit* txtRarity;
    QLineEdit* txtPowerToughness;
    QLineEdit* txtVersion;
    QPlainTextEdit* txtText;
    QPlainTextEdit* txtFlavorText;
    QLineEdit* txtClassic;
    QLineEdit* txtBlock;
    QLineEdit* txtExtended;
    QLineEdit* txtStandard;
    QLineEdit* txtLegacy;
    QPlainTextEdit* txtOracle;
    QLabel* imgCardPicture;
    QPushButton* cmdOKButton;
};

} // namespace tavik::table
