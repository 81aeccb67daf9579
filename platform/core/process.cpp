#include "platform/core/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <cerrno>
#include <vector>

extern char** environ;

namespace kv {

ProgramRun runAndWait(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> args;
    args.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The program ignores SIGPIPE (a failed write is an error where it happens); what it starts
    // gets the default, as a program started from a shell has it.
    posix_spawnattr_t attributes;
    if (const int error = ::posix_spawnattr_init(&attributes); error != 0)
        return {error, 0};
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (started != 0)
        return {started, 0};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {errno, 0};
    }
    if (WIFSIGNALED(status))
        return {0, 128 + WTERMSIG(status)};
    return {0, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

}  // namespace kv
