/*
 * Frees the program's data only once the link worker has ended; otherwise the process exits at
 * once, without destructors.
 */
#include "link/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "link/thread_usb.h"

int endProgram(int code, const std::function<void()>& freeAll, std::chrono::milliseconds timeout) {
    if (!shutdownLink(timeout)) {
        std::fprintf(stderr, "kv4720: the link did not end within %lld ms; leaving without it\n",
                     static_cast<long long>(timeout.count()));
        // leaveAtOnce never returns, so freeAll is not reached.
        leaveAtOnce(code);
    }
    if (freeAll)
        freeAll();
    return code;
}

void leaveAtOnce(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
