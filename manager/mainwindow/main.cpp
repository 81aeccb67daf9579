// The manager's entry point: creates the forms in their order, runs the message loop, and at the
// end joins the link worker so that the device is closed, before the forms go.
#include <exception>

#include "data/datamodule.h"
#include "editor/config.h"
#include "link/link_record_file.h"
#include "link/program_end.h"
#include "mainwindow/about_box.h"
#include "mainwindow/display_loss.h"
#include "mainwindow/form1.h"
#include "mainwindow/termination_signals.h"
#include "msgfolder/sdimain.h"
#include "platform/core/standard_descriptors.h"
#include "platform/gui/application.h"
#include "reportwindow/listForm.h"

int main(int argc, char** argv) {
    kv::openMissingStandardDescriptors();
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("kv4720"));
    TForm1* form = nullptr;
    try {
        closeOnTerminationSignals();
        letTransfersEndWhenTheDisplayGoes();
        link_record::startIfAsked();
        form = new TForm1();
        form->show();
        DataModule1 = new TDataModule1();
        Form2 = new TForm2(form->helpGlyph, form);
        AboutBoxMain = new TAboutBoxMain();
        SDIAppForm = new TSDIAppForm();
        Form3 = new TForm3();
        application.exec();
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TApplication::ShowException(QString());
    }
    // A window whose construction failed is already gone: Form1 must not keep pointing at it.
    if (form == nullptr)
        Form1 = nullptr;
    // The worker calls the main window: what it uses goes only once it has ended. Each form
    // clears its global as it goes.
    return endProgram(terminationExitStatus(), [form] {
        delete Form3;
        delete SDIAppForm;
        delete AboutBoxMain;
        delete Form2;
        delete DataModule1;
        delete form;
    });
}
