#pragma once

// The table's background picture (imgBackground) as the theme gives it: the theme editor's host,
// which loads it again when the editor changes the theme.

#include "lookfeel/windows/ThemeWindows.h"

class QLabel;

namespace tavik::table {

class TableProgram;

class TableBackground final : public lookfeel::ThemeEditorHost {
public:
    TableBackground(QLabel* label, TableProgram& program) : m_label(label), m_program(program) {}

    QLabel* label() const { return m_label; }
    // The program's background picture again; a plain green without one.
    void loadBackground() override;
    // The buttons take the theme as they are drawn: nothing to reload.
    void loadButtons() override {}

private:
    QLabel* m_label;
    TableProgram& m_program;
};

} // namespace tavik::table
