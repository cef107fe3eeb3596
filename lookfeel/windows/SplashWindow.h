#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace tavik::lookfeel {

class Shape;
struct KitServices;

// The splash window of both programs: logo, company, product name (shrunk until it ends at
// least 120 pixels inside the frame), description, language (text 2), version, operating
// system, copyright, player name and the warning (text 5058). It stays on top, closes on any key
// or after five seconds, and deletes itself when closed.
class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 5000;

    explicit SplashWindow(KitServices& kit);

    QLabel* label(const char* name) const;
    Shape* frame() const { return m_frame; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void shrinkProductName();

    KitServices& m_kit;
    Shape* m_frame = nullptr;
    QTimer m_timer;
};

} // namespace tavik::lookfeel
