#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

namespace tavik::deckeditor {

namespace layout {
class LayoutMenuState;
}

// The layout editor's pop-up menu (mnuLayout), built once from its entries: every item runs the
// command handler with its object name; showing it applies a menu state first.
class LayoutPopupMenu final : public QObject {
public:
    LayoutPopupMenu(QWidget& window, std::function<void(const QString& item)> command);

    void apply(const layout::LayoutMenuState& state);
    void popup(const layout::LayoutMenuState& state, const QPoint& globalPos);

private:
    QPointer<QMenu> m_menu;
    std::function<void(const QString&)> m_command;
};

} // namespace tavik::deckeditor
