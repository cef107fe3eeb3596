/*
 * Stands in for real controls and their window: setters store plain values and getters hand them
 * back, so a test can set a scene, run layout code and read the result from the public members.
 * The window owns its controls and lists them in the order they were added, which is the order
 * callers of controls() go through them.
 */
#pragma once
// Controls and a window for the layouts without widgets: plain numbers in twips; a widget refuses
// a negative width or height, a menu item or data control has no place.

#include "deckeditor/layout/LayoutControl.h"

#include <memory>
#include <vector>

namespace tavik::deckeditor::layout::testing {

struct FakeControl final : LayoutControl {
    QString n;
    int i = -1;
    ControlKind k = ControlKind::Widget;
    QString holder = kWindowName;
    QString t;
    int y = 0, x = 0, w = 0, h = 0;
    bool shown = true, on = true;
    int lowered = 0;

    bool placed() const { return k == ControlKind::Widget; }
    QString name() const override { return n; }
    int index() const override { return i; }
    ControlKind kind() const override { return k; }
    QString container() const override { return holder; }
    QString tag() const override { return t; }
    void setTag(const QString& tag) override { t = tag; }
    // The stored place of a control that is no widget stays in y, x, w and h while the getters
    // give 0, so a test can hand it large bounds that must not count.
    int top() const override { return placed() ? y : 0; }
    int left() const override { return placed() ? x : 0; }
    int width() const override { return placed() ? w : 0; }
    int height() const override { return placed() ? h : 0; }
    void setTop(int v) override { y = placed() ? v : y; }
    void setLeft(int v) override { x = placed() ? v : x; }
    // A refused value keeps the old one: with w at 100, setting -5 leaves 100.
    void setWidth(int v) override { w = placed() && v >= 0 ? v : w; }
    void setHeight(int v) override { h = placed() && v >= 0 ? v : h; }
    bool visible() const override { return shown; }
    void setVisible(bool v) override { shown = v; }
    bool enabled() const override { return on; }
    void setEnabled(bool v) override { on = v; }
    void raise() override {}
    void lower() override { ++lowered; }
};

struct FakeWindow final : LayoutWindow {
    std::vector<std::unique_ptr<FakeControl>> owned;
    std::vector<LayoutControl*> list;
    QRect area{0, 0, 15000, 12000};
    int screenTwips = 19200;
    int state = 0;
    int mode = 2;
    int cardsShown = 0;

    // The reference stays valid as more controls are added, since a growing vector moves the
    // pointers and not the controls.
    FakeControl& add(const QString& name, int index = -1, QRect place = {})
    {
        owned.push_back(std::make_unique<FakeControl>());
        FakeControl& c = *owned.back();
        c.n = name;
        c.i = index;
        c.x = place.x();
        c.y = place.y();
        c.w = place.width();
        c.h = place.height();
        list.push_back(&c);
        return c;
    }
    const std::vector<LayoutControl*>& controls() const override { return list; }
    QRect client() const override { return area; }
    int screenWidthTwips() const override { return screenTwips; }
    int editorState() const override { return state; }
    int layoutMode() const override { return mode; }
    void showCurrentCard() override { ++cardsShown; }
};

} // namespace tavik::deckeditor::layout::testing
