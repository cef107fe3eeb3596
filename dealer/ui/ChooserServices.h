#pragma once

// What the set choosers reach of the program: the kit (texts, boxes, theme and language for a
// window), the settings their placement is kept in, and the card database.

#include <QSqlDatabase>

#include <functional>

namespace tavik::foundation {
class RegKeys;
}
namespace tavik::lookfeel {
struct KitServices;
}

namespace tavik::dealer::ui {

struct ChooserServices {
    lookfeel::KitServices& kit;
    foundation::RegKeys& regKeys;
    std::function<QSqlDatabase()> database;
};

} // namespace tavik::dealer::ui
