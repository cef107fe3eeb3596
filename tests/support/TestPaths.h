#pragma once

// The build's folders for the tests, absolute at run time. They are written into one generated
// source (TestPaths.cpp in the build folder) instead of each test's compile line, so a test's
// object file is the same in every checkout and the compiler cache serves all of them.
// Every test source has this header through the tests' precompiled header (or -include without one).

#include <QString>

namespace tavik::testing {

const char* sourceDirPath();
const char* binDirPath();
const char* shareDirPath();
// Defined by each test executable for its folder's tests/fixtures.
const char* fixturesDirPath();

inline QString sourceDir() { return QString::fromUtf8(sourceDirPath()); }
inline QString binDir() { return QString::fromUtf8(binDirPath()); }
inline QString shareDir() { return QString::fromUtf8(shareDirPath()); }

} // namespace tavik::testing

// The top of the source tree, the folder of the programs and the installed data.
#define TAVIK_SOURCE_DIR (::tavik::testing::sourceDir())
#define TAVIK_BIN_DIR (::tavik::testing::binDir())
#define TAVIK_SHARE_DIR (::tavik::testing::shareDir())
// The fixtures of the code under test.
#define TAVIK_FIXTURES (QString::fromUtf8(::tavik::testing::fixturesDirPath()))
