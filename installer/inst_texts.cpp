/*
 * Supplies the fixed lines of the wizard's four memos. makeMemo in inst_pages.cpp joins each list
 * with newlines, so an empty QString becomes a blank line and a trailing space stays as written.
 */
#include "installer/inst_texts.h"

// The welcome memo's text. The "Install" it names is the welcome page's INSTALL button.
QStringList welcomeLines() {
    return {
        QStringLiteral("The present program will install the KV4720 Manager into your computer."),
        QStringLiteral("After accepting of the Licence Agreement follow the instruction listed "),
        QStringLiteral("step-by-step."),
        QString(),
        QStringLiteral("Press \"Install\" to start the installation procedures."),
    };
}

// The only memo with a vertical scroll bar. Its long paragraphs are single strings that the memo
// wraps at its width, not lines split beforehand.
QStringList licenceLines() {
    return {
        QStringLiteral("R4720 Manager Software License Agreement"),
        QString(),
        QStringLiteral("Please read this agreement carefully. You receive a licence to use the "
                       "software only if you accept all of its terms. If you do not accept them, "
                       "do not install the software."),
        QString(),
        QStringLiteral("1. Ownership and title"),
        QStringLiteral("The R4720 Manager software, its documentation and every copy of them are "
                       "and remain the property of Telk. Installing or using the software "
                       "transfers no title or ownership to you."),
        QString(),
        QStringLiteral("2. Licence grant"),
        QStringLiteral("Telk grants you a non-exclusive, non-transferable licence to install the "
                       "software on your computers and to use it to configure, monitor and "
                       "maintain R4720 public-address installations and VRAX4720 message "
                       "players. You may make copies of the software for backup. You may not "
                       "sell, rent or distribute the software apart from the equipment it "
                       "serves."),
    };
}

// It ends with an empty string, so the joined text ends with a newline. The "Install" it names is
// CheckUsbDrivers' caption.
QStringList usbDriverLines() {
    return {
        QStringLiteral(
            "If you want to pre-install the Usb drivers used to connect this PC to the "),
        QStringLiteral("R4720, select the \"Install\" check box, otherwise uncheck it."),
        QString(),
        QStringLiteral("IMPORTANT: don't connect the USB cable to the R4720 until the drivers "),
        QStringLiteral("are pre-installed !"),
        QStringLiteral(
            "After pre-installation, the first time you connect the R4720 to the PC via "),
        QStringLiteral("USB, the drivers will be automatically loaded and initialized."),
        QString(),
    };
}

// It names the captions of CheckPathInst and CheckPathIcon and the "..." browse button, so a
// caption changed in buildPages has to change here too.
QStringList folderLines() {
    return {
        QStringLiteral("If you want to install KV4720 Manager on your PC select the check box "),
        QStringLiteral("\"Install KV4720 software\", otherwise deselect it."),
        QStringLiteral("To choose a different installation folder, press the ellipse button and "),
        QStringLiteral("browse to select the folder."),
        QStringLiteral("If you want to create a shorcut on your desktop, select the check box "),
        QStringLiteral("\"Create a desktop icon\"."),
        QString(),
    };
}
