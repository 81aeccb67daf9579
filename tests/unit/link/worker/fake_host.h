// A main window for the link's tests: records every call with the link's globals as they were
// when it ran, answers formEnabled/playerPanelVisible from atomics as the real window does, and
// lets a test act inside the panel refreshes, where the real window raises its requests.
#pragma once

#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/dati.h"
#include "link/link_host.h"
#include "link/usb_state.h"

struct HostCall {
    std::string name;
    QString text;       // showOperation
    int progress = -1;  // showOperation
    int connection = -1;
    LinkOperation operation = LinkOperation::None;
    LinkState step = LinkState::WritePage;
    int configOrigin = -1;
    int firstStatus = -1;
    bool onMainThread = false;
    std::size_t requestsBefore = 0;  // requests the unit had received when the call ran
};

class FakeHost : public LinkHost {
  public:
    std::vector<HostCall> calls;  // main thread only
    std::atomic<bool> enabled{true};
    std::atomic<bool> playerVisible{false};
    std::thread::id mainThread = std::this_thread::get_id();
    std::function<std::size_t()> requestCount = [] { return std::size_t{0}; };
    // Run inside the n-th refresh (1 first), as the real refreshes raise requests.
    std::function<void(int)> onMasterRefresh = [](int) {};
    std::function<void(int)> onPlayerRefresh = [](int) {};
    std::function<void(const HostCall&)> onCall = [](const HostCall&) {};
    int masterRefreshes = 0;
    int playerRefreshes = 0;

    void repaintStatusBar() override { record("repaintStatusBar"); }
    void showOperation(const QString& text, int progress) override {
        record("showOperation", text, progress);
    }
    void showConfigOrigin() override { record("showConfigOrigin"); }
    void refreshMasterPanel() override {
        record("refreshMasterPanel");
        FirstStatusAfterConnect = 0;  // the real refresh clears it
        onMasterRefresh(++masterRefreshes);
    }
    void refreshPlayerPanel() override {
        record("refreshPlayerPanel");
        onPlayerRefresh(++playerRefreshes);
    }
    void enableForm() override {
        record("enableForm");
        enabled = true;
    }
    void setPlayerLayout() override {
        record("setPlayerLayout");
        playerVisible = true;
    }
    void setMasterLayout() override {
        record("setMasterLayout");
        playerVisible = false;
    }
    void downloadInterrupted() override { record("downloadInterrupted"); }
    bool formEnabled() const override { return enabled; }
    bool playerPanelVisible() const override { return playerVisible; }

    // Index of the first call at or after `from` that matches, or -1.
    template <class Pred>
    int find(Pred pred, std::size_t from = 0) const {
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (pred(calls[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int findName(const std::string& name, std::size_t from = 0) const {
        return find([&](const HostCall& c) { return c.name == name; }, from);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const HostCall& c : calls) {
            n += c.name == name;
        }
        return n;
    }

  private:
    void record(const char* name, const QString& text = {}, int progress = -1) {
        HostCall c;
        c.name = name;
        c.text = text;
        c.progress = progress;
        c.connection = ConnectionState;
        c.operation = UsbOperation;
        c.step = UsbStep;
        c.configOrigin = ConfigOrigin;
        c.firstStatus = FirstStatusAfterConnect;
        c.onMainThread = std::this_thread::get_id() == mainThread;
        c.requestsBefore = requestCount();
        calls.push_back(c);
        onCall(calls.back());
    }
};
