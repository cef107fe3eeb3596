/*
 * Creates the two theme dialogs on demand and hands out the same objects until they are destroyed.
 * Both are held by QPointer, so a dialog deleted elsewhere reads as null and is made afresh.
 */
#include "lookfeel/windows/ThemeWindows.h"

#include "lookfeel/windows/SoundsWindow.h"
#include "lookfeel/windows/ThemeEditor.h"

namespace tavik::lookfeel {

ThemeWindows::ThemeWindows(KitServices& kit, ThemeServices services)
    : m_kit(kit)
    , m_services(std::move(services))
{
}

ThemeWindows::~ThemeWindows()
{
    delete m_editor;
    delete m_sounds;
}

SoundsWindow& ThemeWindows::sounds()
{
    if (!m_sounds)
        m_sounds = new SoundsWindow(m_kit);
    return *m_sounds;
}

ThemeEditor& ThemeWindows::editor(QWidget* owner)
{
    // The editor moves to a new owner, but not to itself or its own child, which would make a
    // parent cycle.
    if (!m_editor)
        m_editor = new ThemeEditor(*this, owner);
    else if (owner && m_editor->parentWidget() != owner && owner != m_editor && !m_editor->isAncestorOf(owner))
        m_editor->setParent(owner, m_editor->windowFlags());
    return *m_editor;
}

ThemeEditor* ThemeWindows::existingEditor() const
{
    return m_editor.data();
}

void ThemeWindows::showThemeEditor(QWidget* parent, ThemeEditorHost& host)
{
    ThemeEditor& shown = editor(parent);
    // The editor can be destroyed while exec() runs.
    QPointer<ThemeEditor> guard(&shown);
    shown.setHost(&host);
    shown.centreOnOwner();
    shown.exec();
    if (guard)
        guard->setHost(nullptr);
}

} // namespace tavik::lookfeel
