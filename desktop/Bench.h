#pragma once

#include "CommandLine.h"

// `lumora --bench [sprites|dabs|scenes|all]`: runs the benchmarks headless and prints
// one RESULT line a figure, in the format of the peer programs. Returns the exit status.
int runBenchmarks(const CommandLine& cl);
