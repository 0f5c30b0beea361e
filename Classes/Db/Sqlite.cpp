/*
 * Prints database errors printf-style to standard output, one flushed line per call.
 */
#include "Db/Sqlite.h"

#include <cstdarg>
#include <cstdio>

void reportDbError(const char* format, ...) {
    std::fputs("DB: ", stdout);
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
