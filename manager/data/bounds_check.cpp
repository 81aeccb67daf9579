/*
 * Prints the failed check's file, line and condition to stderr, then aborts.
 */
#include "data/bounds_check.h"

#include <cstdio>
#include <cstdlib>

void kvBoundsFailure(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: index out of range: %s\n", file, line, condition);
    std::abort();
}
