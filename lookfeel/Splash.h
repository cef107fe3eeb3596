#pragma once

// Placeholder until the look-and-feel kit's splash window exists: replaced by the issue of the
// look-and-feel kit.

#include <QWidget>

namespace tavik::lookfeel {

// The splash window: the version, the language and the stored player name, on top of the other
// windows; it closes itself after a few seconds or on a key press and deletes itself when closed.
class Splash final : public QWidget {
public:
    static constexpr int kShowMs = 4000;

    Splash(const QString& version, const QString& language, const QString& playerName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tavik::lookfeel
