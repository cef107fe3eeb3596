/*
 * Carries out the dealer's lock and unlock requests on the program's top-level windows and passes
 * chooser requests to SetChoosers. The windows are looked up by object name at each call, so none
 * has to register and a name that matches nothing changes nothing. The chooser itself comes from
 * setChoosers(), which must run before an open request can succeed.
 */
#include "dealer/ui/TableDealerWindows.h"

#include "dealer/ui/Lockable.h"
#include "dealer/ui/SetChoosers.h"

#include "foundation/Check.h"

#include <QApplication>
#include <QJsonObject>
#include <QWidget>

namespace tavik::dealer::ui {

namespace {

const QString kTableWindow = QStringLiteral("frmMain");

} // namespace

void TableDealerWindows::apply(const QString& windowName, bool lock)
{
    if (windowName.compare(kTableWindow, Qt::CaseInsensitive) == 0) {
        if (m_log)
            m_log(QStringLiteral("Dealer %1 of the table window ignored").arg(lock ? u"LOCK" : u"UNLOCK"));
        return;
    }
    // The loop does not stop at the first match, so windows that share a name are locked together.
    // Hidden windows are in this list too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(windowName, Qt::CaseInsensitive) != 0)
            continue;
        // Lockable is no QWidget, so only a dynamic cast can find it on the window's real type.
        if (auto* lockable = dynamic_cast<Lockable*>(w)) {
            if (lock)
                lockable->FLock();
            else
                lockable->FUnlock();
        } else {
            w->setEnabled(!lock);
        }
    }
}

void TableDealerWindows::enableAll()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* lockable = dynamic_cast<Lockable*>(w))
            lockable->FUnlock();
        // Asked of Lockable windows as well: their own unlock need not enable a widget that was
        // disabled as a whole.
        if (!w->isEnabled())
            w->setEnabled(true);
    }
}

void TableDealerWindows::openSealedChooser(std::function<void(const QString&, const QString&)> request)
{
    TAVIK_CHECK(m_choosers, return);
    m_choosers->open(chooser::ChooserMode::Sealed, std::move(request));
}

void TableDealerWindows::openDraftSetChooser(std::function<void(const QString&, const QString&)> propose)
{
    TAVIK_CHECK(m_choosers, return);
    m_choosers->open(chooser::ChooserMode::Draft, std::move(propose));
}

void TableDealerWindows::closeSetChooser()
{
    // Unlike the open requests, closing with no chooser set is an ordinary case and does nothing.
    if (m_choosers)
        m_choosers->close();
}

QJsonArray TableDealerWindows::windowsJson()
{
    QJsonArray out;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().isEmpty() || !w->isWindow() || w->inherits("QMenu"))
            continue;
        QJsonObject o{{QStringLiteral("name"), w->objectName()}, {QStringLiteral("enabled"), w->isEnabled()}};
        if (const auto* lockable = dynamic_cast<const Lockable*>(w))
            o.insert(QStringLiteral("locked"), lockable->locked());
        out.append(o);
    }
    return out;
}

} // namespace tavik::dealer::ui
