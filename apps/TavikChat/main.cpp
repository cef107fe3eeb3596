#include "lookfeel/KitServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tavik::lookfeel::initKitStyle(app);
    app.setApplicationName(QStringLiteral("TavikChat"));
    return 0;
}
