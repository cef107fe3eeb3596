#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node eval [--seat N] [--local-seat K] [--stub] [--bind NAME=EXPR]...
// Reads one expression per line from standard input and prints one line per value: its kind
// and text form, "Done" for the done mark, or "Cut: too much work" when the evaluation passed its
// budget (its log line goes to standard error). --stub binds the evaluator's test functions and
// writes every call to standard error as "call NAME(argument) seat".
int runEval(const QStringList& args);

} // namespace tavik::tools
