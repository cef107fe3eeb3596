/*
 * Builds a fixed-size dialog and fills it with one card record and its picture. The constructor
 * creates the fields, pairs them with labels, hooks their key events and localises the form last;
 * SetCard can then be called again for another card, as it overwrites every field. Key events
 * reach handleKey either through the filter on the child widgets or through the dialog's own
 * handlers, so the closing keys work wherever the focus is.
 */
#include "table/CardInfoWindow.h"

#include "foundation/TextId.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Pictures.h"
#include "lookfeel/PictureLoader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::table {
namespace {

QLineEdit* LineField(const char* name, QWidget* parent)
{
    // The parent owns the box. Its object name is more than a tag: the constructor derives the
    // label's name from it.
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

QPlainTextEdit* TextField(const char* name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    // With a fixed height a long text scrolls inside its field instead of stretching the window.
    box->setFixedHeight(64);
    return box;
}

} // namespace

// The cache and the pictures are kept as references and used by each SetCard, so both must outlive
// the window.
CardInfoWindow::CardInfoWindow(foundation::CardInfoCache& cache, foundation::Pictures& pictures,
                               const lookfeel::TextLookup& texts, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_cache(cache)
    , m_pictures(pictures)
{
    setObjectName(QStringLiteral("frmCardInfo"));
    setWindowTitle(QString::number(foundation::TextId(6014).value));

    txtName = LineField("txtName", this);
    txtSet = LineField("txtSet", this);
    txtColor = LineField("txtColor", this);
    txtCastingCost = LineField("txtCastingCost", this);
    txtSpellType = LineField("txtSpellType", this);
    txtCreatureClass = LineField("txtCreatureClass", this);
    txtRarity = LineField("txtRarity", this);
    txtPowerToughness = LineField("txtPowerToughness", this);
    txtVersion = LineField("txtVersion", this);
    txtText = TextField("txtText", this);
    txtFlavorText = TextField("txtFlavorText", this);
    txtClassic = LineField("txtClassic", this);
    txtBlock = LineField("txtBlock", this);
    txtExtended = LineField("txtExtended", this);
    txtStandard = LineField("txtStandard", this);
    txtLegacy = LineField("txtLegacy", this);
    txtOracle = TextField("txtOracle", this);

    imgCardPicture = new QLabel(this);
    imgCardPicture->setObjectName(QStringLiteral("imgCardPicture"));
    // Fixing the size here also sets size() at once, which SetCard passes on as the picture size
    // even before the window is first shown.
    imgCardPicture->setFixedSize(kPictureSize);
    imgCardPicture->setFrameShape(QFrame::Box);

    cmdOKButton = new QPushButton(QString::number(foundation::TextId(2076).value), this);
    cmdOKButton->setObjectName(QStringLiteral("cmdOKButton"));
    cmdOKButton->setDefault(true);
    connect(cmdOKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Each field with its label text (a text id until the window is localised).
    const struct {
        foundation::TextId textId;
        QWidget* field;
    } rows[] = {
        {foundation::TextId(5114), txtName},
        {foundation::TextId(5113), txtSet},
        {foundation::TextId(5112), txtColor},
        {foundation::TextId(5111), txtCastingCost},
        {foundation::TextId(5107), txtSpellType},
        {foundation::TextId(5106), txtCreatureClass},
        {foundation::TextId(5108), txtRarity},
        {foundation::TextId(5105), txtPowerToughness},
        {foundation::TextId(5099), txtVersion},
        {foundation::TextId(5110), txtText},
        {foundation::TextId(5109), txtFlavorText},
        {foundation::TextId(5103), txtClassic},
        {foundation::TextId(5102), txtBlock},
        {foundation::TextId(5101), txtExtended},
        {foundation::TextId(5100), txtStandard},
        {foundation::TextId(5139), txtLegacy},
        {foundation::TextId(5104), txtOracle},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& entry : rows) {
        auto* label = new QLabel(QString::number(entry.textId.value), this);
        // Drops the three-letter prefix: "txtName" becomes "lblName". A field name without such a
        // prefix would lose part of its own name.
        label->setObjectName(QStringLiteral("lbl") + entry.field->objectName().mid(3));
        label->setBuddy(entry.field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(entry.field, row, 1);
        ++row;
    }
    auto* side = new QVBoxLayout;
    side->addWidget(imgCardPicture);
    side->addStretch();
    side->addWidget(cmdOKButton, 0, Qt::AlignRight);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(side);
    // The window takes its size from the layout's size hint and cannot be resized by the user.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The focused child sees a key before the dialog does, so the filter goes on all of them,
    // nested ones included. This must come after the last widget is created, since a child added
    // later would not be covered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    lookfeel::LocalizeForm(this, texts);
}

void CardInfoWindow::SetCard(qint32 cardId)
{
    // The pointer is held to the end of the method because c refers into the record. When no
    // record is found, c refers to the empty one, so the fields are cleared and do not keep the
    // previous card's text.
    const foundation::CardInfoPtr card = m_cache.GetCardInfo(cardId);
    const foundation::CardInfo empty;
    const foundation::CardInfo& c = card ? *card : empty;
    txtName->setText(c.CardTitle);
    txtSet->setText(c.CardSetName);
    txtColor->setText(c.ColorCode);
    txtCastingCost->setText(c.CastingCost);
    txtSpellType->setText(c.SpellTypeName);
    txtCreatureClass->setText(c.CreatureClassName);
    txtRarity->setText(c.RarityCode);
    // Power 2 and toughness 3 give "2/3"; an empty record leaves a lone slash.
    txtPowerToughness->setText(c.Power + u'/' + c.Toughness);
    txtVersion->setText(c.version);
    txtText->setPlainText(c.RulesText);
    txtFlavorText->setPlainText(c.FlavorText);
    txtClassic->setText(c.TournClassic);
    txtBlock->setText(c.TournBlock);
    txtExtended->setText(c.TournExtended);
    txtStandard->setText(c.TournStandard);
    txtOracle->setPlainText(c.OracleText);
    txtLegacy->setText(c.TournLegacy);
    // Setting a text puts the cursor at its end, and a long value would then show its tail. Going
    // back to 0 shows the beginning.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setCursorPosition(0);

    imgCardPicture->setToolTip(QStringLiteral("Image Path: ") + c.LargeImagePath);
    // The picture is asked for by card id, not through the record, so this runs even when no
    // record was found.
    const QImage picture = lookfeel::ShowCardPicture(m_pictures, cardId, imgCardPicture->size(), false, false);
    imgCardPicture->setPixmap(QPixmap::fromImage(picture));
}

bool CardInfoWindow::handleKey(QKeyEvent* event)
{
    // The keypad flag only tells where a key sits, so it must not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape)
        return modifiers == Qt::NoModifier;
    // Closing waits for the release, so the press of Ctrl+C still reaches the focused field and
    // can copy its selection.
    return event->type() == QEvent::KeyRelease && event->key() == Qt::Key_C && modifiers == Qt::ControlModifier;
}

bool CardInfoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key)) {
            reject();
            // Consuming the event keeps it from travelling on to the dialog's own handlers, which
            // would reject a second time.
            return true;
        }
        // Escape with a modifier must not reach the dialog's own cancel handling.
        if (key->key() == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CardInfoWindow::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event))
        reject();
    else if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void CardInfoWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (handleKey(event))
        reject();
    else
        QDialog::keyReleaseEvent(event);
}

void CardInfoWindow::showEvent(QShowEvent* event)
{
    // The centre is mapped to screen coordinates because a top-level window is moved in those. An
    // owner centre of (800, 600) and a window of 400 x 300 give a top left of (600, 450). The move
    // comes before the base call, as QDialog only places a dialog that has not been moved yet.
    // Without an owner that default placing applies.
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

} // namespace tavik::table
