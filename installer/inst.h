// The installer's wizard TForm1: six pages of 400 x 300, one shown at a time: welcome,
// agreement, USB drivers, folder, summary and finish. The "Install" button of the summary hands
// over to the installation thread (esegui.h).
#pragma once

#include <sys/types.h>

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include "installer/program_trust.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRadioGroup;

namespace kv {
class Bevel;
class StaticText;
class VclPanel;
}  // namespace kv

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // `installerPath`: the installer's executable, beside which the manager's folder "Telk" and
    // the driver package's folder "Driver" lie; `installerOwner`: whose its file is, the one user
    // an installation as root trusts besides root. Opens those folders, reads the manager's
    // version values and creates the installation thread suspended.
    explicit TForm1(QWidget* Owner = nullptr,
                    const QString& installerPath = QCoreApplication::applicationFilePath(),
                    uid_t installerOwner = runningProgramOwner());
    // Abandons a running installation and joins its thread.
    ~TForm1() override;

    // The page shown now.
    kv::VclPanel* currentPage() const { return current_; }

    // Page 1, welcome.
    kv::VclPanel* Pinst = nullptr;
    QPlainTextEdit* MemoInst = nullptr;
    QPushButton* Binst = nullptr;
    // Page 2, licence agreement.
    kv::VclPanel* PlicAgr = nullptr;
    QPlainTextEdit* MemoLicAgr = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;  // items "Accept" (0) and "Don't accept" (1)
    QPushButton* BtnLicBk = nullptr;
    QPushButton* BtnLicFw = nullptr;
    // Page 3, USB drivers.
    kv::VclPanel* Pusb = nullptr;
    QPlainTextEdit* MemoUsb = nullptr;
    QCheckBox* CheckUsbDrivers = nullptr;
    QPushButton* BtnUsbBk = nullptr;
    QPushButton* BtnUsbFw = nullptr;
    // Page 4, installation folder.
    kv::VclPanel* Ppath = nullptr;
    QPlainTextEdit* MemoPath = nullptr;
    QCheckBox* CheckPathInst = nullptr;
    kv::Bevel* Bevel1 = nullptr;
    QLineEdit* EditPath = nullptr;
    QPushButton* BPath = nullptr;
    QCheckBox* CheckPathIcon = nullptr;
    QPushButton* BtnPathBk = nullptr;
    QPushButton* BtnPathFw = nullptr;
    // Page 5, summary.
    kv::VclPanel* Pgo = nullptr;
    QPlainTextEdit* MemoGo = nullptr;
    QPushButton* BtnGoBk = nullptr;
    QPushButton* BtnGoFw = nullptr;
    // Page 6, finish.
    kv::VclPanel* Pfinish = nullptr;
    kv::StaticText* STfinish = nullptr;
    QPushButton* Bfinish = nullptr;

  public slots:
    void BinstClick();
    void RadioGroup1Click();
    void BtnLicBkClick();
    void BtnLicFwClick();
    void BtnUsbBkClick();
    void BtnUsbFwClick();
    void CheckPathInstClick();
    void BPathClick();
    void BtnPathBkClick();
    void BtnPathFwClick();
    void BtnGoBkClick();
    void BtnGoFwClick();
    void BfinishClick();

    // The current page's main button, which Enter presses.
    QPushButton* defaultButton() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildPages();
    void connectHandlers();
    void showPage(kv::VclPanel* page);
    // The folder controls follow "Install KV4720 software".
    void enableFolderControls();

    kv::VclPanel* current_ = nullptr;
};

extern TForm1* Form1;
