// The table window as the session's prompts and metrics and as the program's table services
// (handed on to the session's own), and the automation's view of the table.

#include "table/ChatBox.h"
#include "table/SeatArea.h"
#include "table/TableWindow.h"
#include "table/GameMenu.h"
#include "table/ZoneViewer.h"

#include "table/cards/BigCardView.h"
#include "table/cards/PlayCards.h"
#include "table/core/DeckActions.h"
#include "table/core/TableUnits.h"
#include "table/core/WindowModes.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace tavik::table {

using core::pxToVirtual;

namespace {

// A question box that does not block: the answer goes to the callback when the user gives it.
QMessageBox* question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    // An empty title falls back to the program's name, which the callers below rely on when they
    // pass QString().
    auto* box = new QMessageBox(QMessageBox::Question, title.isEmpty() ? QStringLiteral("Tavik") : title, text, buttons,
                                parent);
    // Seat names and other inserted text appear literally, even if they contain markup.
    box->setTextFormat(Qt::PlainText);
    // The box frees itself once closed, so callers must not keep the pointer beyond the finished
    // handler.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    return box;
}

QJsonArray rectJson(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

} // namespace

// Prompts ---------------------------------------------------------------------------------------

void TableWindow::askYesNo(const QString& title, const QString& text, Answer answer)
{
    // Returns at once; the answer arrives later through the callback, so code that depends on it
    // belongs there and not after the call.
    QMessageBox* box = question(this, title, text, QMessageBox::Yes | QMessageBox::No);
    box->setObjectName(QStringLiteral("question"));
    // Qualified because this class has its own connect, which hides QObject's. With the window as
    // context, the handler is dropped if the window goes first. Only a click on Yes answers true;
    // closing the box in another way counts as No.
    QObject::connect(box, &QMessageBox::finished, this, [box, answer](int) {
        if (answer)
            answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
}

// The seat's name fills the placeholder of text 8058; the answer is true only for Yes.
void TableWindow::askGiveControl(const QString& seatName, Answer answer)
{
    askYesNo(QString(), m_context.texts.text(foundation::TextId(8058), {seatName}), std::move(answer));
}

// Puts the whole offer into one yes/no question. With starters "A" and no boosters it reads: 8096
// with the requester, 8097, " A", a line break, 8098, " None", a line break, 8100.
void TableWindow::askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                                  Answer answer)
{
    const foundation::Texts& t = m_context.texts;
    const QString text = t.text(foundation::TextId(8096), {requester}) + t.text(foundation::TextId(8097))
        + (starters.isEmpty() ? t.text(foundation::TextId(8099)) : QLatin1Char(' ') + starters) + QStringLiteral("\r\n")
        + t.text(foundation::TextId(8098)) + (boosters.isEmpty() ? QStringLiteral(" None") : QLatin1Char(' ') + boosters)
        + QStringLiteral("\r\n") + t.text(foundation::TextId(8100));
    askYesNo(QString(), text, std::move(answer));
}

// Asks for a file name without blocking. The callback runs once the dialog finishes and gets an
// empty string when the user cancels, so it has to check for that before writing.
void TableWindow::chooseSaveFile(const QString& title, FileAnswer answer)
{
    auto* dialog = new QFileDialog(this, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, this, [dialog, answer](int result) {
        // The value(0) call also gives an empty string, not an invalid access, if the list of
        // files is empty.
        if (answer)
            answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
    });
    // Unlike the question boxes, which are shown non-modal, open() blocks input to the parent
    // window while the dialog is up.
    dialog->open();
}

// The counterpart of chooseSaveFile, with the same empty string for a cancelled choice; only one
// file that already exists can be accepted.
void TableWindow::chooseLoadFile(const QString& title, FileAnswer answer)
{
    auto* dialog = new QFileDialog(this, title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, this, [dialog, answer](int result) {
        if (answer)
            answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
    });
    dialog->open();
}

void TableWindow::askLeaveMode(std::function<void(LeaveMode)> answer)
{
    // Leaving the host (mnuMainDisconnect) asks question 8045.
    QMessageBox* box = question(this, QString(), m_context.texts.text(foundation::TextId(8045)),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, this, [box, answer](int) {
        if (!answer)
            return;
        const QAbstractButton* b = box->clickedButton();
        // Cancel is the fallback, so a box closed without a click on Yes or No leaves the
        // connection question undecided and never reads as consent.
        answer(b == box->button(QMessageBox::Yes) ? LeaveMode::Yes
               : b == box->button(QMessageBox::No) ? LeaveMode::No
                                                   : LeaveMode::Cancel);
    });
    box->show();
}

// Shows a message and returns without waiting. There is no callback, so the caller does not learn
// when it is closed.
void TableWindow::notify(foundation::TextId textId, const QStringList& args)
{
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Tavik"), m_context.texts.text(textId, args),
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// Metrics ---------------------------------------------------------------------------------------

qint32 TableWindow::playAreaLeft() const
{
    // The play area begins where the left panel ends; the panel's width is in pixels and is
    // converted to the virtual units used by the table.
    return pxToVirtual(m_panel.width, m_screen);
}

// The session's shared width takes precedence over this window's own size and is returned as it
// stands, already in the caller's units; only the local pixel width needs converting.
qint32 TableWindow::playAreaWidth() const
{
    if (m_session && m_session->space)
        return m_session->space->sharedWidth;
    return pxToVirtual(m_playArea.width(), m_screen);
}

// Follows the same rule as playAreaWidth, so the two values come from the same source.
qint32 TableWindow::playAreaHeight() const
{
    if (m_session && m_session->space)
        return m_session->space->sharedHeight;
    return pxToVirtual(m_playArea.height(), m_screen);
}

qint32 TableWindow::windowInnerHeight() const
{
    // Until the first layout has run, the screen's height is used in place of the window's inner
    // height.
    return pxToVirtual(m_firstLayoutDone ? innerSize().height() : m_screenPixels.height(), m_screen);
}

// Table services --------------------------------------------------------------------------------

void TableWindow::execute(const QString& message, std::optional<int> origin)
{
    // This guard recurs in the services below: without a session, commands are dropped silently
    // and queries return a neutral value.
    if (m_session)
        m_session->services.execute(message, origin);
}

void TableWindow::serverSend(int connection, const QString& message)
{
    if (m_session)
        m_session->services.serverSend(connection, message);
}

void TableWindow::clientSend(const QString& message)
{
    if (m_session)
        m_session->services.clientSend(message);
}

foundation::TableServices::SeatInfo TableWindow::playerSeat(int seat) const
{
    return m_session ? m_session->services.playerSeat(seat) : SeatInfo{};
}

int TableWindow::localSeat() const
{
    // Seat 0 is also a real seat number, so this result alone does not tell a caller whether a
    // session exists.
    return m_session ? m_session->services.localSeat() : 0;
}

int TableWindow::maxPlayerIndex() const
{
    // With -1, a loop from 0 up to and including this index does not run at all.
    return m_session ? m_session->services.maxPlayerIndex() : -1;
}

void TableWindow::send(int seat, const QString& message)
{
    if (m_session)
        m_session->services.send(seat, message);
}

void TableWindow::executeImage2(qint32 cardId, bool large, const QByteArray& bytes)
{
    if (m_session)
        m_session->services.executeImage2(cardId, large, bytes);
}

// This and the next option come from the window's own display settings, so they hold with or
// without a session.
bool TableWindow::optionsDownloadMissing() const
{
    return m_ui.display.Download != 0;
}

bool TableWindow::optionsDownloadPicturesFromInternet() const
{
    return m_ui.display.DownloadFromInternet != 0;
}

bool TableWindow::isHosting() const
{
    return m_session && m_session->services.isHosting();
}

bool TableWindow::isConnectedClient() const
{
    return m_session && m_session->services.isConnectedClient();
}

bool TableWindow::isLiveConnection(int index) const
{
    return m_session && m_session->services.isLiveConnection(index);
}

QStringList TableWindow::seatVersions() const
{
    return m_session ? m_session->services.seatVersions() : QStringList{};
}

bool TableWindow::adminConnectPending() const
{
    return m_session && m_session->services.adminConnectPending();
}

void TableWindow::loadCardInfo(const QString& idText, int seat)
{
    if (m_session)
        m_session->services.loadCardInfo(idText, seat);
}

// Goes to the window's deck actions and not to the session's services; it does nothing until those
// actions exist.
void TableWindow::playerLoadDeck(int seat)
{
    if (m_deckActions)
        m_deckActions->PlayerLoadDeck(static_cast<qint16>(seat));
}

QString TableWindow::localName() const
{
    return m_session ? m_session->services.localName() : QString();
}

void TableWindow::showCardsDecks()
{
    if (m_session)
        m_session->services.showCardsDecks();
}

// Logs the request first, so it is recorded even when there is no session to carry it out, then
// checks the port and hands over to the session's control.
void TableWindow::connect(const QString& host, const QString& port, const QString& password, bool spectator)
{
    // Never the password.
    m_context.log.WriteLog(QStringLiteral("Connect requested: ") + host + QStringLiteral(" port ") + port
                           + QStringLiteral(" spectator ") + (spectator ? QStringLiteral("True") : QStringLiteral("False")));
    if (!m_session || !m_session->control)
        return;
    bool ok = false;
    const uint p = port.toUInt(&ok);
    // Text such as "" or "abc" fails the conversion. The upper bound must be tested before the
    // cast to 16 bits, which would turn 65537 into port 1.
    if (!ok || p == 0 || p > 65535) {
        m_context.log.WriteLog(QStringLiteral("Connect: not a port: ") + port);
        return;
    }
    // The choice also stays in the settings, where the player menu's spectator callback reads it
    // later.
    m_session->control->settings.spectatorMode = spectator ? 1 : 0;
    m_session->control->connectTo(host, static_cast<quint16>(p), password, spectator ? 1 : 0);
}

// The automation's view -------------------------------------------------------------------------

QJsonObject TableWindow::openMenu(const QString& kind, const QStringList& args) const
{
    // Kinds are added through registerMenuKind, as bindPlayerMenu does for "player". An unknown
    // kind yields an object with "ok" false and an error text, so the automation gets a reply
    // either way.
    const auto it = m_menuKinds.constFind(kind);
    if (it == m_menuKinds.cend())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no menu kind ") + kind}};
    return it.value()(args);
}

// Collects what the window shows at this moment, mostly read from the widgets and not from the
// model, so the result reflects what has really been drawn. Sizes and rectangles are in pixels,
// the latter as x, y, width, height.
QJsonObject TableWindow::viewJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("mode"), m_ui.modes.mode);
    // The port appears only while hosting, so a reader must allow for its absence; the viewer and
    // card entries further down are optional in the same way.
    if (m_session && m_session->control && m_session->control->hosting())
        o.insert(QStringLiteral("port"), int(m_session->control->listeningPort()));
    o.insert(QStringLiteral("geometry"), rectJson(outerGeometry()));
    o.insert(QStringLiteral("inner"), rectJson(QRect(QPoint(0, 0), innerSize())));
    o.insert(QStringLiteral("left"), m_panel.width);
    o.insert(QStringLiteral("myArea"), QJsonArray{m_myArea.width(), m_myArea.height()});
    o.insert(QStringLiteral("playArea"), QJsonArray{m_playArea.width(), m_playArea.height()});
    o.insert(QStringLiteral("background"), rectJson(m_background->geometry()));
    // Holds text such as "card:12" set by showBigCard, and is empty as long as the property has
    // not been set.
    o.insert(QStringLiteral("bigCard"), m_bigCard->property("shows").toString());
    o.insert(QStringLiteral("phase"), m_phase->currentText());
    o.insert(QStringLiteral("combat"), m_combat->currentText());
    o.insert(QStringLiteral("chat"), m_chat->lastLines(20));
    if (m_viewer)
        o.insert(QStringLiteral("viewer"), m_viewer->viewJson());
    // The GAME menu as opening it now would show it.
    refreshGameMenu();
    o.insert(QStringLiteral("gameMenu"), m_gameMenu->stateJson());
    QJsonArray seats;
    for (auto it = m_seats.cbegin(); it != m_seats.cend(); ++it) {
        const SeatArea* a = it.value();
        QJsonObject s;
        s.insert(QStringLiteral("seat"), a->seat());
        // Qt counts a widget as visible only if its parents are too, so this is false for every
        // seat while the window is hidden.
        s.insert(QStringLiteral("visible"), a->isVisible());
        s.insert(QStringLiteral("rect"), rectJson(a->geometry()));
        s.insert(QStringLiteral("name"), a->name()->text());
        // Written as #rrggbb, so the model's 0x00FF8000 appears here as #0080ff.
        s.insert(QStringLiteral("nameBar"), a->name()->palette().color(QPalette::Window).name());
        s.insert(QStringLiteral("life"), a->life()->text());
        s.insert(QStringLiteral("children"), QJsonArray::fromStringList(a->stackingOrder()));
        QJsonObject labels;
        QJsonObject piles;
        for (const core::SeatChild c : core::seatCreationOrder()) {
            const QWidget* w = a->child(c);
            // Children that are not labels give null in the cast and are skipped; the hand list is
            // read separately below.
            if (const auto* l = qobject_cast<const QLabel*>(w)) {
                // The "shows" property tells a pile picture from a text label. Code that sets a
                // pile's picture must set the property as well, or this view reports the old
                // content.
                if (l->property("shows").isValid())
                    piles.insert(w->objectName(), l->property("shows").toString());
                else
                    labels.insert(w->objectName(), l->text());
            }
        }
        s.insert(QStringLiteral("labels"), labels);
        s.insert(QStringLiteral("piles"), piles);
        QJsonArray hand;
        // Rows keep the tab between cost and title, so a hidden card reads as a tab followed by
        // "Card".
        for (int i = 0; i < a->hand()->count(); ++i)
            hand.append(a->hand()->item(i)->text());
        s.insert(QStringLiteral("hand"), hand);
        seats.append(s);
    }
    o.insert(QStringLiteral("seats"), seats);
    if (m_cards) {
        o.insert(QStringLiteral("cards"), m_cards->viewJson());
        o.insert(QStringLiteral("hoverCard"), int(m_ui.hoverCard));
        o.insert(QStringLiteral("bigCardId"), int(m_bigCardView->cardId()));
    }
    return o;
}

} // namespace tavik::table
