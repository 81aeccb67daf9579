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

    // Desk units 3 and 5 (on line B) present and a few keys with messages and output events, as
    // a site would have them; the window connected and the configuration uploaded from it.
    TForm1& startWithASite() {
        MasterStatus.bytes[MasterOffset::unitStates + 0] = UnitState::present | 3;
        MasterStatus.bytes[MasterOffset::unitStates + 1] =
            UnitState::present | UnitState::lineB | 5;
        TForm1& form = startConnected();
        uploadedFrom(0);
        ConfigImage.keyRecord(0, 0)[KeyField::msgNumber] = 3;
        ConfigImage.keyRecord(0, 1)[KeyField::outEvent] = 12;
        ConfigImage.keyRecord(0, 2)[KeyField::msgNumber] = 127;
        ConfigImage.keyRecord(0, 2)[KeyField::outEvent] = OutEventValue::resetSystem;
        return form;
    }

    QStringList reportText() const { return report_->reportLines(); }

    QTextBlock line(int n) const { return report_->RichEdit1->document()->findBlockByNumber(n); }

    std::unique_ptr<TForm3> report_;
};
