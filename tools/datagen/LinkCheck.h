#pragma once

#include <QString>
#include <QStringList>

namespace datagen {

// The link check of the library layers. The graph is the build's link graph in the dot format
// of `cmake --graphviz` (the build writes one into its folder, links/tavik.dot): one node per
// target or library with its label and shape, one edge per direct link. Every link of a target
// the list maps to units ("target = units", see LayerList.h) is checked:
// - the linked target must be in the list too (libraries from outside the tree, whose names hold
//   "::" or which the graph shows as unknown, are not checked);
// - a unit of the target must be allowed to include a unit of the linked target;
// - a source of the target must include a header of the linked target: a library links only
//   what it includes.
// Targets the list does not map (test executables, tools, benchmarks) may link what they test.
// Returns true when nothing was reported.
bool checkLinks(const QString& listPath, const QString& root, const QString& graphPath, QStringList& report);

} // namespace datagen
