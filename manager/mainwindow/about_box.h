// The about box: product name, version and company read from the manager's executable in the
// start folder at every showing, and the firmware release of the unit connected at that moment.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kv {
class VclPanel;
}

class TAboutBoxMain : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBoxMain(QWidget* Owner = nullptr);
    ~TAboutBoxMain() override;

    // The picture's own size; the box shows it at half that in ProgramIcon.
    static constexpr int kPictureWidth = 140;
    static constexpr int kPictureHeight = 40;
    // Resource path of the JPEG picture.
    static const char* const kPicturePath;

    // OnShow: fills ProductName, Version, CompanyName and Firmware.
    void FormShow(QObject* Sender);

    kv::VclPanel* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Firmware = nullptr;
    QLabel* CompanyName = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
};

// The one about box, created at start-up (nullptr before); it clears the pointer as it goes.
extern TAboutBoxMain* AboutBoxMain;
