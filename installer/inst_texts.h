// The texts of the wizard's memos, line by line (trailing blanks belong to the lines).
#pragma once

#include <QStringList>

QStringList welcomeLines();
QStringList licenceLines();
QStringList usbDriverLines();
QStringList folderLines();
