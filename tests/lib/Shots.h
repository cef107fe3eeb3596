#pragma once

// Screenshots of test windows: saveShot(widget, name) writes widget.grab() to
// $TAVIK_SHOTS/<name>.png (the folder is made); with TAVIK_SHOTS unset nothing is written.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tavik::testlib {

inline bool saveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVIK_SHOTS");
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    return widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace tavik::testlib
