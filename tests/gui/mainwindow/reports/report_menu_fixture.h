// A main window with its data module and the report window, as the program makes them, and a
// connected master whose status the panel shows; the report state is put back around each test.
#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "config_commands/config_commands_fixture.h"
#include "reportwindow/listForm.h"

class ReportMenuTest : public ConfigCommandsTest {
  protected:
    void SetUp() override {
        ConfigCommandsTest::SetUp();
        report_ = std::make_unique<TForm3>();
        Form3 = report_.get();
    }

    void TearDown() override {
        report_.reset();
        ConfigCommandsTest::TearDown();
    }

    // The window with its data module and a master connected whose status the panel shows.
    TForm1& startConnected(std::uint8_t masterFlags = 0) {
        TForm1& form = startWithData();
        MasterStatus.bytes[MasterOffset::masterFlags] = masterFlags;
        ConnectionState = csConnected;
        form.refreshMasterPanel();
        return form;
    }

    // The configuration as a successful upload from the master at `flags` leaves it.
    static void uploadedFrom(std::uint8_t flags) {
        ConfigOrigin = coMaster;
        ConfigModified = 0;
        ConfigMasterAddress = flags;
    }

    QStringList reportText() const { return report_->reportLines(); }

    QTextBlock line(int n) const { return report_->RichEdit1->document()->findBlockByNumber(n); }

    std::unique_ptr<TForm3> report_;
};
