#pragma once

// The program's windows as the dealer locks and unlocks them: LOCK and UNLOCK name top-level
// windows by object name in any case; a Lockable one locks itself, any other is disabled or
// enabled whole. The table window is never locked, so its GAME menu's deactivate entry stays in
// reach. The reset enables every window. The set chooser opens through the program's SetChoosers.

#include "dealer/state/DealerSeams.h"

#include "foundation/TableServices.h"

#include <QJsonArray>

#include <functional>

class QWidget;

namespace tavik::dealer::ui {

class SetChoosers;

class TableDealerWindows : public DealerWindows {
public:
    explicit TableDealerWindows(foundation::LogLine log)
        : m_log(std::move(log))
    {
    }

    void lock(const QString& windowName) override { apply(windowName, true); }
    void unlock(const QString& windowName) override { apply(windowName, false); }
    void enableAll() override;
    void openSealedChooser(std::function<void(const QString&, const QString&)> request) override;
    void openDraftSetChooser(std::function<void(const QString&, const QString&)> propose) override;
    void closeSetChooser() override;

    // The set chooser's instance (null: none yet).
    void setChoosers(SetChoosers* choosers) { m_choosers = choosers; }

    // Per top-level window: its name, enabled and, for a Lockable one, locked.
    static QJsonArray windowsJson();

private:
    void apply(const QString& windowName, bool lock);

    foundation::LogLine m_log;
    SetChoosers* m_choosers = nullptr;
};

} // namespace tavik::dealer::ui
