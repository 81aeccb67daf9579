// What the link needs of the main window. The window implements it; the link's tests use a fake.
//
// The change methods run on the main thread only: the worker reaches them through
// TThreadUsb::Synchronize, the worker's constructor and the detection timer call them directly.
// formEnabled() and playerPanelVisible() are read by the worker itself (its recovery) while the
// main thread runs on: widgets are not thread-safe, so the window answers them from atomics that
// it keeps in step with its enabled state and with the visibility of the player panel.
#pragma once

#include <QString>

class LinkHost {
  public:
    virtual ~LinkHost() = default;

    // Status bar repainted: the icon of ConnectionState, master controls enabled or not.
    virtual void repaintStatusBar() = 0;
    // Status panel 2 shows `text` (the text of UsbOperation); ProgressBar1 = progress.
    virtual void showOperation(const QString& text, int progress) = 0;
    // The configuration text of status panel 3.
    virtual void showConfigOrigin() = 0;
    virtual void refreshMasterPanel() = 0;
    virtual void refreshPlayerPanel() = 0;
    // The main window enabled again (after a configuration transfer or a failure).
    virtual void enableForm() = 0;
    virtual void setPlayerLayout() = 0;
    virtual void setMasterLayout() = 0;
    // A download failed part-way: the master holds part of the new configuration. The window
    // tells the user without holding up the worker, whose recovery goes on.
    virtual void downloadInterrupted() = 0;

    // Called from the worker thread; answered from atomics (see above).
    virtual bool formEnabled() const = 0;
    virtual bool playerPanelVisible() const = 0;
};
