#include "table/GameMenu.h"

#include "table/core/WindowModes.h"

#include "foundation/Texts.h"

#include <QActionGroup>

namespace tavik::table {

GameMenu::GameMenu(const foundation::Texts& texts, QWidget* parent) : QMenu(parent), m_modes(new QActionGroup(this))
{
    setObjectName(QStringLiteral("mnuMain"));
    setTitle(texts.text(foundation::TextId(1000)));
    m_modes->setExclusive(true);
    // Full screen, title bar, above the task bar, play area, windowed: captions 1031 to 1035.
    using foundation::TextId;
    const std::array<std::pair<int, TextId>, 5> modes{{{core::kModeFullScreen, TextId(1031)},
                                                       {core::kModeTitleBar, TextId(1032)},
                                                       {core::kModeAboveTaskBar, TextId(1033)},
                                                       {core::kModePlayArea, TextId(1034)},
                                                       {core::kModeWindowed, TextId(1035)}}};
    for (const auto& [mode, textId] : modes) {
        QAction* a = addAction(texts.text(textId));
        a->setObjectName(core::modeEntryName(mode));
        a->setCheckable(true);
        a->setData(mode);
        m_modes->addAction(a);
        const int m = mode;
        QObject::connect(a, &QAction::triggered, this, [this, m] { Q_EMIT modeChosen(m); });
    }
    modeEntry(core::kModeFullScreen)->setChecked(true);
    modeEntry(core::kModePlayArea)->setVisible(false);
    m_minimise = addAction(texts.text(foundation::TextId(1036)));
    m_minimise->setObjectName(QStringLiteral("mnuMainMinimize"));
    m_minimise->setCheckable(true);
    QObject::connect(m_minimise, &QAction::triggered, this, [this] { Q_EMIT minimiseChosen(); });
    addSeparator();
    m_exit = addAction(texts.text(foundation::TextId(1041)));
    m_exit->setObjectName(QStringLiteral("mnuMainExit"));
    QObject::connect(m_exit, &QAction::triggered, this, [this] { Q_EMIT exitChosen(); });
}

QAction* GameMenu::modeEntry(int mode) const
{
    for (QAction* a : m_modes->actions()) {
        if (a->data().toInt() == mode)
            return a;
    }
    return nullptr;
}

QAction* GameMenu::entry(const QString& name) const
{
    for (QAction* a : actions()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void GameMenu::checkMode(int mode)
{
    if (QAction* a = modeEntry(mode))
        a->setChecked(true);
}

} // namespace tavik::table
