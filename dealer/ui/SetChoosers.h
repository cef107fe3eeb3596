#pragma once

// The one set chooser of the program: opened in sealed mode from the player menu, in draft mode
// by the draft flow (which also closes it), over the table window.

#include "dealer/chooser/SetChooserModel.h"
#include "dealer/ui/ChooserServices.h"
#include "dealer/ui/SetChooserWindow.h"

#include <QPointer>

class QWidget;

namespace tavik::dealer::ui {

class SetChoosers {
public:
    explicit SetChoosers(ChooserServices services)
        : m_services(std::move(services))
    {
    }
    ~SetChoosers();

    // The window the chooser opens over (null: none).
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Shows the chooser in that mode with OK's call. An open chooser of the same mode comes to
    // the front as it is; one of the other mode gives way to the new one.
    void open(chooser::ChooserMode mode, chooser::SetChooserModel::Call call);
    // Closes the chooser when it is open.
    void close();
    SetChooserWindow* window() const { return m_window; }

private:
    ChooserServices m_services;
    QPointer<QWidget> m_owner;
    QPointer<SetChooserWindow> m_window;
};

} // namespace tavik::dealer::ui
