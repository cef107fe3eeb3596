#pragma once

#include <string>

namespace tavik::console::test {

struct ProcessResult {
    std::string output;     // everything written to stdout
    bool exited = false;    // ended normally (not by a signal, not killed for taking too long)
    int status = -1;        // exit status when exited
};

// Runs a program with stdin from a file and stdout captured; stderr is discarded.
// A run that takes longer than the timeout is killed and reported as not exited.
ProcessResult runWithInput(const std::string& program, const std::string& inputFile, int timeoutMs = 10000);

} // namespace tavik::console::test
