#pragma once

#include <QString>
#include <QStringList>

namespace datagen {

// The include check of the library layers. Every C++ source (.cpp, .h) below root belongs to a
// unit: its top folder, or for session/ and for a ui/ window library the folder below the top
// ("session/net", "chat/ui"); sources directly in session/ are the unit "session". Each quoted
// #include is resolved beside the including file first, then from root (so "SessionNet.h",
// "../net/SessionNet.h" and "session/net/SessionNet.h" are one header), and an include of another
// unit must be allowed by the list.
//
// The list (docs/layers.txt) has one line per unit, "unit: lower units it includes", lines
// beginning with "#" are comments. The allowed links are the list's links and what they reach in
// turn, so a unit names only the units right below it; a unit that reaches itself is reported.
// Units missing from the list may include nothing of another unit. A line whose left side is a
// source file ("session/x/File.cpp: units") names a link against the layers that is still to be
// broken: that file alone may include those units; a listed link the file no longer has is
// reported, so the list only shrinks.
//
// Tests and tools are not read: folders named tests, fixtures or fuzz anywhere, and at the top
// tests, tools, bench, data, cmake, scripts and folders beginning with "build" or ".".
// Returns true when nothing was reported.
bool checkLayers(const QString& listPath, const QString& root, QStringList& report);

} // namespace datagen
