#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace tavik::lookfeel {

struct KitServices;

// A label shown as a link (blue, underlined, hand pointer) that runs an action when clicked.
class LinkLabel final : public QWidget {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
    QString text() const { return m_text; }
    void setText(const QString& text);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_text;
};

// The About box of both programs: title, version, description with acknowledgements and the
// operating system, the disclaimer, the read-me link (the program's .htm in the program folder)
// and the project's links; the mail link starts a mail with the product and version as subject.
// OK and Escape close it.
class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    AboutWindow(KitServices& kit, QWidget* owner);

    QLabel* label(const char* name) const;
    LinkLabel* link(const char* name) const;
    // The address the mail link opens.
    QString mailLink() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void openReadMe();

    KitServices& m_kit;
};

} // namespace tavik::lookfeel
