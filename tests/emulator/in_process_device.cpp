/*
 * Emulates the serial device in process: each handle passes writes to a Unit and queues its reply
 * as timed chunks that reads and queue-status calls then drain. The InProcessDevice and all its
 * handles share one Shared block under one mutex. Opening goes through an opener registered with
 * only a weak pointer, so it yields null once the device is destroyed. An unplug advances the
 * generation, so handles opened before it keep failing even after plug() until they are opened
 * again. A held chunk becomes readable only on the call after the one that drains everything ahead
 * of it.
 */
#include <algorithm>
#include <deque>

#include "emulator.h"
#include "platform/core/device/device_backend.h"
#include "platform/core/device/ftd2xx.h"

namespace kv::emu {

using Clock = std::chrono::steady_clock;

// What the device and its open handles share. One mutex guards it and every handle's queue.
struct InProcessDevice::Shared {
    std::mutex mutex;
    Unit* unit = nullptr;  // null once the InProcessDevice is gone
    bool pluggedIn = true;
    unsigned generation = 0;  // moves on at each unplug: handles of an earlier one stay dead
    std::chrono::milliseconds replyDelay{0};
};

namespace {

// One reply segment; read may hand it out once ready has passed.
struct Chunk {
    Clock::time_point ready;
    std::vector<std::uint8_t> bytes;
    bool held = false;  // shows only once everything before it has been read
};

class Handle final : public DeviceBackend {
  public:
    Handle(std::shared_ptr<InProcessDevice::Shared> shared, unsigned generation)
        : shared_(std::move(shared)), generation_(generation) {}

    std::uint32_t reset() override { return purge(FT_PURGE_RX | FT_PURGE_TX); }
    std::uint32_t setTimeouts(std::uint32_t, std::uint32_t) override { return check(); }
    std::uint32_t setLatencyTimer(std::uint8_t) override { return check(); }

    std::uint32_t purge(std::uint32_t mask) override {
        std::lock_guard lock(shared_->mutex);
        if (!present())
            return FT_IO_ERROR;
        if (mask & FT_PURGE_RX)
            queue_.clear();
        return FT_OK;
    }

    std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                        std::uint32_t* written) override {
        std::lock_guard lock(shared_->mutex);
        if (written)
            *written = 0;
        if (!present())
            return FT_IO_ERROR;
        // Respond runs while the shared mutex is held, so it never overlaps plug, unplug or
        // another handle.
        Unit::Reply reply = shared_->unit->respond({data, length});
        if (written)
            *written = length;
        if (reply.unplug) {
            // The request went out; the unit is gone before it answers.
            shared_->pluggedIn = false;
            ++shared_->generation;
            return FT_OK;
        }
        if (!reply.now.empty()) {
            // Replies keep their order even when the delay is shortened in between.
            Clock::time_point ready = Clock::now() + shared_->replyDelay;
            if (!queue_.empty())
                ready = std::max(ready, queue_.back().ready);
            queue_.push_back({ready, std::move(reply.now)});
        }
        if (!reply.afterRead.empty())
            queue_.push_back({Clock::now(), std::move(reply.afterRead), true});
        return FT_OK;
    }

    std::uint32_t queueStatus(std::uint32_t* rxQueue) override {
        std::lock_guard lock(shared_->mutex);
        if (rxQueue)
            *rxQueue = 0;
        if (!present())
            return FT_IO_ERROR;
        if (rxQueue)
            *rxQueue = std::uint32_t(readyBytes());
        return FT_OK;
    }

    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* got) override {
        std::lock_guard lock(shared_->mutex);
        if (got)
            *got = 0;
        if (!present())
            return FT_IO_ERROR;
        const Clock::time_point now = Clock::now();
        std::uint32_t count = 0;
        // Stops at the first held or not-yet-ready chunk, so later chunks never skip ahead of it.
        while (count < length && !queue_.empty() && !queue_.front().held &&
               queue_.front().ready <= now) {
            auto& bytes = queue_.front().bytes;
            const std::size_t take = std::min<std::size_t>(length - count, bytes.size());
            std::copy_n(bytes.begin(), take, buffer + count);
            count += std::uint32_t(take);
            // A partly read chunk keeps its rest at the front: reading 3 of 5 bytes leaves 2 for
            // the next call.
            bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(take));
            if (bytes.empty()) {
                queue_.pop_front();
                // What was held behind these bytes arrives now: from the next call on.
                if (!queue_.empty() && queue_.front().held) {
                    queue_.front().held = false;
                    // This call returns only what came before; the released chunk shows from the
                    // next read on.
                    break;
                }
            }
        }
        if (got)
            *got = count;
        return FT_OK;
    }

  private:
    bool present() const {
        // Alive, plugged in, and still in the generation this handle was opened in.
        return shared_->unit && shared_->pluggedIn && shared_->generation == generation_;
    }
    std::uint32_t check() {
        std::lock_guard lock(shared_->mutex);
        return present() ? FT_OK : FT_IO_ERROR;
    }
    std::size_t readyBytes() const {
        const Clock::time_point now = Clock::now();
        std::size_t n = 0;
        for (const Chunk& c : queue_) {
            // Bytes behind a held chunk are not counted, matching what read could deliver.
            if (c.held)
                break;
            if (c.ready <= now)
                n += c.bytes.size();
        }
        return n;
    }

    std::shared_ptr<InProcessDevice::Shared> shared_;
    unsigned generation_;
    std::deque<Chunk> queue_;
};

std::unique_ptr<DeviceBackend> openDevice(const std::shared_ptr<InProcessDevice::Shared>& shared) {
    if (!shared)
        return nullptr;
    std::lock_guard lock(shared->mutex);
    if (!shared->unit || !shared->pluggedIn)
        return nullptr;
    // The handle keeps the current generation; a later unplug makes it fail for good.
    return std::make_unique<Handle>(shared, shared->generation);
}

}  // namespace

InProcessDevice::InProcessDevice(Unit& unit, bool pluggedIn) : shared_(std::make_shared<Shared>()) {
    shared_->unit = &unit;
    shared_->pluggedIn = pluggedIn;
    std::weak_ptr<Shared> weak = shared_;
    // The weak pointer keeps the opener from holding Shared alive; after destruction lock() gives
    // null and openDevice returns null.
    setDeviceOpener([weak]() { return openDevice(weak.lock()); });
}

InProcessDevice::~InProcessDevice() {
    setDeviceOpener({});
    std::lock_guard lock(shared_->mutex);
    // Handles own Shared through shared_ptr, so it outlives the device while any handle is open.
    shared_->unit = nullptr;  // handles still open fail from now on
}

void InProcessDevice::plug() {
    std::lock_guard lock(shared_->mutex);
    // Leaves the generation as it is: handles killed by the unplug stay dead.
    shared_->pluggedIn = true;
}

void InProcessDevice::unplug() {
    std::lock_guard lock(shared_->mutex);
    // Only a real plugged-to-unplugged change moves the generation; a repeated unplug does nothing
    // more.
    if (shared_->pluggedIn)
        ++shared_->generation;
    shared_->pluggedIn = false;
}

std::unique_ptr<DeviceBackend> InProcessDevice::open() {
    return openDevice(shared_);
}

void InProcessDevice::setReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(shared_->mutex);
    shared_->replyDelay = delay;
}

}  // namespace kv::emu
