#pragma once

#include <QString>
#include <QStringList>

namespace datagen {

// The include check of the library layers: every include between units of the sources below
// root (LayerList.h says what a unit is and how the list reads) must be allowed by the list, or
// be a back link the list names for that file; a listed back link the file no longer has is
// reported, so the list only shrinks. Returns true when nothing was reported.
bool checkLayers(const QString& listPath, const QString& root, QStringList& report);

} // namespace datagen
