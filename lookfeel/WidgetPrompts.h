#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace tavik::lookfeel {

struct KitServices;

// The dialogs behind platform::Prompts for a program with windows: message boxes, the input
// box, a question with one button per answer (the kit's question window once the kit is set), a
// list chooser (the language chooser: a fixed dialog whose single "Ok" button also answers
// Escape), the open-file and save-file dialogs and the kit's folder chooser. Boxes are owned by
// the window given as parent (none: the program's front window).
class WidgetPrompts final : public platform::Prompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void setKit(KitServices* kit) { m_kit = kit; }
    // The list chooser stays above the other windows (TavikChat's language chooser).
    void setChooserOnTop(bool on) { m_chooserOnTop = on; }

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    int question(const QString& text, const QString& answers, const QString& title) override;
    int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& defaultExt,
                     const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                     const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString openFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter,
                     const FileOptions& options) override;
    QString saveFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter,
                     const FileOptions& options) override;

    // "desc|pattern;pattern" (pairs may repeat) as a Qt file dialog filter.
    static QString QtFilter(const QString& filter);

private:
    QWidget* owner() const;
    QPointer<QWidget> m_parent;
    KitServices* m_kit = nullptr;
    bool m_chooserOnTop = false;
};

} // namespace tavik::lookfeel
