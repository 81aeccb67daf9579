// The manager's windows as the program makes them (main window, data module, editor, about
// box, message folder compiler, report window), under a real window manager, with a connected
// master whose status the panel shows; the shared state is put back around each test.
#pragma once

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <memory>

#include "editor/config.h"
#include "mainwindow/about_box.h"
#include "msgfolder/sdimain.h"
#include "reports/report_menu_fixture.h"
#include "support/event_pump.h"
#include "window_checks.h"
#include "x11_probe.h"

class ManagerWindowsTest : public ReportMenuTest {
  public:
    using MainWindowTest::chooseFromMenu;

  protected:
    void TearDown() override {
        if (editor_ && editor_->isVisible()) {
            editor_->EditorModified = 0;
            editor_->close();
        }
        sdiForm_.reset();
        aboutBox_.reset();
        editor_.reset();
        ReportMenuTest::TearDown();
    }

    // The program's windows, the main one shown and framed; a master at address `flags`
    // connected and its configuration uploaded.
    TForm1& startShown(std::uint8_t flags = 0) {
        TForm1& form = startConnected(flags);
        uploadedFrom(flags);
        editor_ = std::make_unique<TForm2>(form.helpGlyph, &form);
        Form2 = editor_.get();
        aboutBox_ = std::make_unique<TAboutBoxMain>();
        AboutBoxMain = aboutBox_.get();
        sdiForm_ = std::make_unique<TSDIAppForm>();
        SDIAppForm = sdiForm_.get();
        form.show();
        EXPECT_TRUE(kv::test::waitUntilFramed(&form)) << "the main window was not framed";
        return form;
    }

    static void screenshot(QWidget* window, const kv::test::FramedWindow& framed,
                           const QString& name) {
        kv::test::screenshot(window, framed, name);
    }

    std::unique_ptr<TForm2> editor_;
    std::unique_ptr<TAboutBoxMain> aboutBox_;
    std::unique_ptr<TSDIAppForm> sdiForm_;
};
