#pragma once

#include "deckeditor/layout/LayoutControl.h"

#include <QPointer>

class QAction;
class QWidget;

namespace tavik::deckeditor {

// A widget of the deck editor as the layouts see it: twips at the screen's twips per pixel, the
// Tag as the dynamic property "Tag", the index as "index". A negative width or height is ignored.
class WidgetControl final : public layout::LayoutControl {
public:
    WidgetControl(QWidget* widget, QString container, int twipsPerPixel);

    QString name() const override;
    int index() const override;
    layout::ControlKind kind() const override { return layout::ControlKind::Widget; }
    QString container() const override { return m_container; }
    QString tag() const override;
    void setTag(const QString& tag) override;
    int top() const override;
    int left() const override;
    int width() const override;
    int height() const override;
    void setTop(int twips) override;
    void setLeft(int twips) override;
    void setWidth(int twips) override;
    void setHeight(int twips) override;
    bool visible() const override;
    void setVisible(bool on) override;
    bool enabled() const override;
    void setEnabled(bool on) override;
    void raise() override;
    void lower() override;

private:
    int pixels(int twips) const;

    QPointer<QWidget> m_widget;
    QString m_container;
    int m_twipsPerPixel;
};

// A menu item (a main menu's entry or a main menu itself): no place, only its states and Tag.
// A row source: a data control whose Tag is text, so it is never laid out.
class ItemControl final : public layout::LayoutControl {
public:
    // action: the menu item; none for a data control named name.
    ItemControl(QAction* action, QString name);

    QString name() const override { return m_name; }
    int index() const override { return -1; }
    layout::ControlKind kind() const override;
    QString container() const override { return layout::kWindowName; }
    QString tag() const override;
    void setTag(const QString& tag) override;
    int top() const override { return 0; }
    int left() const override { return 0; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    void setTop(int) override {}
    void setLeft(int) override {}
    void setWidth(int) override {}
    void setHeight(int) override {}
    bool visible() const override;
    void setVisible(bool on) override;
    bool enabled() const override;
    void setEnabled(bool on) override;
    void raise() override {}
    void lower() override {}

private:
    QPointer<QAction> m_action;
    QString m_name;
    QString m_dataTag;
};

} // namespace tavik::deckeditor
