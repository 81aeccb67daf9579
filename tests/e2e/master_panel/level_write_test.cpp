// A level moved on the main window reaches the master: the window and its link worker run in
// this process and reach r4720-sim over a pseudo-terminal through KV4720_DEVICE (the real tty
// backend); the simulator's request trace (--verbose, on its standard error) shows the page
// written and the page read before it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// r4720-sim with its trace in a file; ended with the test.
class Simulator {
  public:
    bool start(const std::string& link, const std::string& trace) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> args = {R4720_SIM_PROGRAM, "--link", link, "--verbose"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, trace.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid_ = -1;
            return false;
        }
        // "ready PATH" once the pseudo-terminal is there.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        return line.rfind("ready", 0) == 0;
    }
    ~Simulator() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};

// One frame of the trace, unstuffed: start, command, index, payload.
struct Frame {
    bool request = false;  // "<-" (else "->", a reply)
    int command = -1;
    int index = -1;
    std::vector<std::uint8_t> payload;
};

std::vector<std::uint8_t> unstuff(const std::vector<std::uint8_t>& stuffed) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < stuffed.size(); ++i) {
        if (stuffed[i] != 0xB5) {
            out.push_back(stuffed[i]);
        } else if (i + 1 < stuffed.size()) {
            ++i;
            if (stuffed[i] == 0x00)
                out.push_back(0xC0);
            else if (stuffed[i] == 0x01)
                out.push_back(0xB5);
        }
    }
    return out;
}

// The complete lines of the trace so far.
std::vector<Frame> readTrace(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
    std::vector<Frame> frames;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string arrow, hex;
        if (!(words >> arrow) || (arrow != "<-" && arrow != "->"))
            continue;
        std::vector<std::uint8_t> bytes;
        while (words >> hex)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
        if (bytes.size() < 3 || bytes[0] != 0xC0)
            continue;
        Frame f;
        f.request = arrow == "<-";
        f.command = bytes[1];
        f.index = bytes[2];
        f.payload = unstuff(std::vector<std::uint8_t>(bytes.begin() + 3, bytes.end()));
        frames.push_back(std::move(f));
    }
    return frames;
}

// Serves the window's events (the worker's main-thread calls among them) until `done` holds.
bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

constexpr int kRead = 1;
constexpr int kWrite = 2;

// Page-0 reads answered so far (the replies to command 1, index 0).
int pageZeroReplies(const std::vector<Frame>& frames) {
    int n = 0;
    for (const Frame& f : frames)
        n += !f.request && f.command == kRead && f.index == 0 && f.payload.size() == 64;
    return n;
}

// The first page-0 write and the page-0 reply that came last before it.
struct WriteSeen {
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> lastRead;
    std::size_t at = 0;
};

std::optional<WriteSeen> firstPageZeroWrite(const std::vector<Frame>& frames) {
    WriteSeen seen;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (!f.request && f.command == kRead && f.index == 0 && f.payload.size() == 64)
            seen.lastRead = f.payload;
        if (f.request && f.command == kWrite && f.index == 0) {
            seen.written = f.payload;
            seen.at = i;
            return seen;
        }
    }
    return std::nullopt;
}

TEST(MasterPanelE2E, ALevelMovedInTheWindowReachesTheMasterAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::string link = folder.filePath("tty").toStdString();
    const std::string trace = folder.filePath("sim.log").toStdString();
    Simulator sim;
    ASSERT_TRUE(sim.start(link, trace));
    qputenv("KV4720_DEVICE", QByteArray::fromStdString(link));

    {
        TForm1 form;
        // Connected, and a few page-0 reads shown on the panel.
        ASSERT_TRUE(pumpUntil([&] {
            return ConnectionState == csConnected && pageZeroReplies(readTrace(trace)) >= 3;
        }));
        ASSERT_FALSE(firstPageZeroWrite(readTrace(trace)).has_value());

        // The unit input level (a horizontal bar: the byte is the position).
        constexpr int t = 5;
        QSlider* bar = form.LevelBars[t];
        const int position = (bar->value() + 7) % 21;
        bar->setValue(position);

        std::optional<WriteSeen> seen;
        ASSERT_TRUE(pumpUntil([&] {
            seen = firstPageZeroWrite(readTrace(trace));
            return seen.has_value();
        }));
        ASSERT_EQ(seen->written.size(), 64u);
        ASSERT_EQ(seen->lastRead.size(), 64u);
        for (std::size_t i = 0; i < 64; ++i) {
            if (i == t) {
                EXPECT_EQ(seen->written[i], position);
            } else {
                EXPECT_EQ(seen->written[i], seen->lastRead[i]) << "byte " << i;
            }
        }

        // The master keeps it: a later read of page 0 reports the new level.
        ASSERT_TRUE(pumpUntil([&] {
            const auto frames = readTrace(trace);
            for (std::size_t i = seen->at; i < frames.size(); ++i)
                if (!frames[i].request && frames[i].command == kRead && frames[i].index == 0 &&
                    frames[i].payload.size() == 64 && frames[i].payload[t] == position)
                    return true;
            return false;
        }));
        EXPECT_EQ(bar->value(), position);
        // Nothing else was written: the level went out once.
        int writes = 0;
        for (const Frame& f : readTrace(trace))
            writes += f.request && f.command == kWrite;
        EXPECT_EQ(writes, 1);
    }
    qunsetenv("KV4720_DEVICE");
    QDir::setCurrent(previousDir);
}

}  // namespace
