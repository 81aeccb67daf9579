#include "platform/core/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv {

void openMissingStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: `fd` itself, as those below it are open by now.
        const int null = ::open("/dev/null", O_RDWR);
        if (null != fd && (null < 0 || ::dup2(null, fd) != fd))
            ::_exit(127);
        if (null != fd)
            ::close(null);
    }
}

}  // namespace kv
