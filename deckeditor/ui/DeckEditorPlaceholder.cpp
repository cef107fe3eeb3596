/*
 * Builds a titled main window around a blank, centred label; on closing it accepts the event first
 * and then runs the closed hook, if one is set.
 */
#include "deckeditor/ui/DeckEditorPlaceholder.h"

#include <QCloseEvent>
#include <QLabel>

namespace tavik::deckeditor {

DeckEditorWindow::DeckEditorWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmDataEnv"));
    setWindowTitle(QStringLiteral("Tavik - Deck Editor"));
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(900, 600);
}

void DeckEditorWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_closed)
        m_closed();
}

} // namespace tavik::deckeditor
