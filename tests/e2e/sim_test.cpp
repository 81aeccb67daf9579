// r4720-sim from the outside: spawned with a link path, reached through that path as a raw
// serial line, unplugged and plugged in with signals. Every wait is a poll with a deadline.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim_process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kDeadline = 5s;

int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

template <class Condition>
bool eventually(Condition condition) {
    const auto end = Clock::now() + kDeadline;
    while (!condition()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void stuff(Bytes& out, std::uint8_t b) {
    if (b == 0xC0)
        out.insert(out.end(), {0xB5, 0x00});
    else if (b == 0xB5)
        out.insert(out.end(), {0xB5, 0x01});
    else
        out.push_back(b);
}

Bytes frame(std::uint8_t command, std::uint8_t index, const Bytes& payload = {}) {
    Bytes out{0xC0, command};
    stuff(out, index);
    for (std::uint8_t b : payload)
        stuff(out, b);
    return out;
}

// Payload bytes of a reply from offset 3, unstuffed.
Bytes unstuffed(const Bytes& reply) {
    Bytes out;
    for (std::size_t i = 3; i < reply.size(); ++i) {
        if (reply[i] == 0xB5 && i + 1 < reply.size())
            out.push_back(reply[++i] == 0x00 ? 0xC0 : 0xB5);
        else
            out.push_back(reply[i]);
    }
    return out;
}

// A payload with start and escape bytes among all others.
Bytes mixed(std::size_t length, std::uint8_t seed) {
    Bytes out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<std::uint8_t>(seed + 11 * i);
    out[0] = 0xC0;
    out[1] = 0xB5;
    out[2] = 0xB5;
    out[length - 1] = 0xC0;
    return out;
}

// The client's end: the slave side of the pty, opened through the link, in raw mode.
class Line {
  public:
    explicit Line(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        termios t{};
        if (tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Line() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    void send(const Bytes& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Reads until a whole reply is in: 3 header bytes and `payload` unstuffed bytes.
    Bytes reply(std::size_t payload = 0) {
        Bytes got;
        const auto end = Clock::now() + kDeadline;
        while (!(got.size() >= 3 && unstuffedCount(got) >= payload && !endsInEscape(got))) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, msLeft(end)) <= 0)
                break;
            std::uint8_t buffer[1024];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    Bytes exchange(const Bytes& request, std::size_t payload = 0) {
        send(request);
        return reply(payload);
    }

  private:
    static std::size_t unstuffedCount(const Bytes& got) { return unstuffed(got).size(); }
    static bool endsInEscape(const Bytes& got) { return got.size() > 3 && got.back() == 0xB5; }
    int fd_ = -1;
};

using kv::e2e::SimOptions;
using kv::e2e::SimProcess;

// The program's exit code once it has ended (128 + the signal that ended it), or none in time.
std::optional<int> exitCode(SimProcess& sim) {
    const std::optional<int> status = sim.waitExit(kDeadline);
    if (!status)
        return std::nullopt;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

class SimTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        dir = folder.path();
        link = (dir / "ttyR4720").string();
    }

    bool linkExists() const {
        std::error_code ec;
        return fs::is_symlink(fs::symlink_status(link, ec));
    }

    kv::e2e::TempFolder folder{"kv4720-sim"};
    fs::path dir;
    std::string link;
};

TEST_F(SimTest, MasterAnswersOverThePty) {
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    ASSERT_TRUE(linkExists());
    Line line(link);
    ASSERT_TRUE(line.isOpen());

    EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));
    for (std::uint8_t page : {0, 1}) {
        const Bytes reply = line.exchange(frame(1, page), 64);
        ASSERT_GE(reply.size(), 3u);
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0xC0, 0x01, page}));
        EXPECT_EQ(unstuffed(reply).size(), 64u);
    }
    EXPECT_EQ(line.exchange(frame(1, 2)), (Bytes{0xC0, 0xFF, 0x02})) << "no page 2";
    EXPECT_EQ(line.exchange(frame(3, 128)), (Bytes{0xC0, 0xFF, 0x80})) << "no block 128";
}

// What is written comes back, start and escape bytes included, through the stream splitting.
TEST_F(SimTest, WritesRoundTrip) {
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line line(link);
    ASSERT_TRUE(line.isOpen());

    struct Case {
        std::uint8_t write, read, index;
        Bytes payload;
    };
    const Case cases[] = {
        {2, 1, 0, mixed(64, 3)},       {4, 3, 0, mixed(256, 5)},    {4, 3, 0x75, mixed(256, 7)},
        {4, 3, 127, Bytes(256, 0xB5)}, {4, 3, 1, Bytes(256, 0xC0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.write) << " index " << int(c.index));
        EXPECT_EQ(line.exchange(frame(c.write, c.index, c.payload)),
                  (Bytes{0xC0, c.write, c.index}));
        const Bytes reply = line.exchange(frame(c.read, c.index), c.payload.size());
        ASSERT_GE(reply.size(), 3u);
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0xC0, c.read, c.index}));
        EXPECT_EQ(unstuffed(reply), c.payload);
    }

    // Two requests in one write, and one request over two writes.
    Bytes both = frame(5, 0);
    const Bytes refused = frame(1, 9);
    both.insert(both.end(), refused.begin(), refused.end());
    line.send(both);
    Bytes replies = line.reply();
    if (replies.size() < 6) {
        const Bytes rest = line.reply();
        replies.insert(replies.end(), rest.begin(), rest.end());
    }
    EXPECT_EQ(replies, (Bytes{0xC0, 0xFD, 0x00, 0xC0, 0xFF, 0x09}));
    const Bytes split = frame(2, 0, mixed(64, 9));
    line.send(Bytes(split.begin(), split.begin() + 40));
    line.send(Bytes(split.begin() + 40, split.end()));
    EXPECT_EQ(line.reply(), (Bytes{0xC0, 0x02, 0x00}));
}

TEST_F(SimTest, ClockRuns) {
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line line(link);
    ASSERT_TRUE(line.isOpen());
    const auto clock = [&] {
        const Bytes page = unstuffed(line.exchange(frame(1, 1), 64));
        return page.size() == 64 ? Bytes(page.begin() + 0x24, page.begin() + 0x2B) : Bytes{};
    };
    const Bytes first = clock();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(eventually([&] { return clock() != first; }));
}

TEST_F(SimTest, PlayerIdentifies) {
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link).player());
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line line(link);
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0xFE, 0x00}));
    EXPECT_EQ(unstuffed(line.exchange(frame(1, 0), 64)).size(), 64u);
    EXPECT_EQ(line.exchange(frame(3, 0)), (Bytes{0xC0, 0xFF, 0x00})) << "a player has no blocks";
}

// SIGUSR1 pulls the unit out: the link goes and the open line reads as hung up. SIGUSR2 puts
// it back behind the same path.
TEST_F(SimTest, UnplugAndPlugIn) {
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line before(link);
    ASSERT_TRUE(before.isOpen());
    ASSERT_EQ(before.exchange(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));

    sim.signal(SIGUSR1);
    ASSERT_EQ(sim.nextLine(), "unplugged " + link);
    EXPECT_FALSE(linkExists());
    std::uint8_t byte = 0;
    pollfd hangUp{before.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&hangUp, 1, msLeft(Clock::now() + kDeadline)), 1) << "no hang-up seen";
    const ssize_t n = ::read(before.fd(), &byte, 1);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == EIO)) << "read gave " << n << " errno " << errno;
    int queued = 0;
    EXPECT_NE(ioctl(before.fd(), FIONREAD, &queued), 0);
    EXPECT_NE(tcflush(before.fd(), TCIOFLUSH), 0);
    EXPECT_FALSE(Line(link).isOpen());

    sim.signal(SIGUSR2);
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    EXPECT_TRUE(linkExists());
    Line after(link);
    ASSERT_TRUE(after.isOpen());
    EXPECT_EQ(after.exchange(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));
}

TEST_F(SimTest, EndsOnSignalAndRemovesTheLink) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
        ASSERT_EQ(sim.nextLine(), "ready " + link);
        sim.signal(sig);
        EXPECT_EQ(exitCode(sim), 0);
        EXPECT_FALSE(linkExists());
    }
}

// A stale link is replaced; a file that is no link is left alone.
TEST_F(SimTest, LinkPathHandling) {
    fs::create_symlink("/nonexistent/tty", link);
    {
        SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link));
        ASSERT_EQ(sim.nextLine(), "ready " + link);
        Line line(link);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));
    }
    const std::string file = (dir / "plain").string();
    std::ofstream(file) << "keep";
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(file));
    EXPECT_NE(exitCode(sim).value_or(0), 0);
    std::ifstream in(file);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

// The control FIFO injects faults and unplugs, for tests of the manager against the program.
TEST_F(SimTest, ControlFifo) {
    const std::string control = (dir / "control").string();
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link).control(control));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line line(link);
    ASSERT_TRUE(line.isOpen());
    {
        std::ofstream fifo(control);
        fifo << "fault refuse 2\nfault wrong-index\nfault echo\n" << std::flush;
    }
    // The FIFO is read between requests: wait until the first fault is in place.
    EXPECT_TRUE(eventually([&] { return line.exchange(frame(5, 0)) == Bytes{0xC0, 0xFF, 0x00}; }));
    EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0xFF, 0x00}));
    EXPECT_EQ(line.exchange(frame(2, 0, Bytes(64, 1))), (Bytes{0xC0, 0x02, 0x01}));
    // The echo comes alone; the master's code follows once it has been read.
    EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0x05, 0x00}));
    EXPECT_EQ(line.reply(), (Bytes{0xC0, 0xFD, 0x00}));
    EXPECT_EQ(line.exchange(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));
    {
        std::ofstream fifo(control);
        fifo << "unplug\n" << std::flush;
    }
    EXPECT_EQ(sim.nextLine(), "unplugged " + link);
}

// A placed fault waits for its request while others pass; an unplug placed on a request pulls
// the unit out as that request arrives, before any reply, and "plug" brings it back.
TEST_F(SimTest, PlacedFaultsWaitForTheirRequest) {
    const std::string control = (dir / "control").string();
    const std::string saved = (dir / "config.bin").string();
    SimProcess sim(R4720_SIM_PROGRAM, SimOptions(link).control(control));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line line(link);
    ASSERT_TRUE(line.isOpen());
    ASSERT_TRUE(sim.control("fault wrong-index at 3:2"));
    ASSERT_TRUE(sim.control("fault unplug at 4:1"));
    // The control lines are taken in order: once the image is saved both faults are armed.
    ASSERT_TRUE(sim.control("save config " + saved));
    ASSERT_TRUE(eventually([&] { return fs::exists(saved); }));
    EXPECT_EQ(fs::file_size(saved), 32768u);

    EXPECT_EQ(line.exchange(frame(3, 1), 256).at(2), 0x01);
    EXPECT_EQ(line.exchange(frame(3, 2), 256).at(2), 0x03);
    EXPECT_EQ(line.exchange(frame(4, 0, mixed(256, 3))), (Bytes{0xC0, 0x04, 0x00}));
    line.send(frame(4, 1, mixed(256, 4)));
    ASSERT_EQ(sim.nextLine(), "unplugged " + link);
    EXPECT_FALSE(linkExists());
    int queued = 0;
    EXPECT_NE(ioctl(line.fd(), FIONREAD, &queued), 0) << "the old line still answers";

    ASSERT_TRUE(sim.control("plug"));
    ASSERT_EQ(sim.nextLine(), "ready " + link);
    Line after(link);
    ASSERT_TRUE(after.isOpen());
    EXPECT_EQ(unstuffed(after.exchange(frame(3, 0), 256)), mixed(256, 3));
    EXPECT_NE(unstuffed(after.exchange(frame(3, 1), 256)), mixed(256, 4))
        << "the unplugged write was stored";
}

}  // namespace
