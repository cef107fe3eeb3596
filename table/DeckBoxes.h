#pragma once

// The boxes of the deck entries on the table window: the title box is the zone menu's input box,
// messages and the question before unloading are boxes that do not block; the error report is
// the program's. Under the automation a queued answer is taken instead of a box.

#include "table/core/DeckActions.h"
#include "table/core/ZoneActions.h"

class QWidget;

namespace tavik::foundation {
struct AppContext;
}

namespace tavik::table {

class DeckBoxes final : public core::DeckPrompts {
public:
    DeckBoxes(foundation::AppContext& context, core::ZonePrompts& input, QWidget* window)
        : m_context(context)
        , m_input(input)
        , m_window(window)
    {
    }

    void askDeckTitle(const QString& prompt, const QString& defaultTitle,
                      std::function<void(std::optional<QString>)> answer) override;
    void showMessage(const QString& text, bool warning) override;
    void reportError(const QString& text) override;
    void askSaveBeforeUnload(const QString& text, std::function<void(SaveFirst)> answer) override;

private:
    foundation::AppContext& m_context;
    core::ZonePrompts& m_input;
    QWidget* m_window;
};

} // namespace tavik::table
