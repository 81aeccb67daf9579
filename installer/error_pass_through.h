// What the driver package writes to its standard error, passed on to the installer's own so that
// a terminal shows it as when the package wrote there, without ever waiting for a reader: what
// does not fit at once is dropped. A pipe that nobody reads never holds the installation up.
#pragma once

#include <unistd.h>

#include <cstddef>

class ErrorPassThrough {
  public:
    // Passes on to `target`: a pipe, FIFO, terminal or device through a description of its own
    // that does not block (the shared one keeps its flags: other processes write through it too),
    // a socket with sends that do not wait, a regular file as it is.
    explicit ErrorPassThrough(int target = STDERR_FILENO);
    ~ErrorPassThrough();
    ErrorPassThrough(const ErrorPassThrough&) = delete;
    ErrorPassThrough& operator=(const ErrorPassThrough&) = delete;

    // Writes what fits now; a reader that is gone is no fault (no SIGPIPE).
    void pass(const char* data, std::size_t size);

  private:
    int fd_ = -1;
    bool own_ = false;
    bool socket_ = false;
};
