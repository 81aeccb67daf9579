// The core's precompiled headers and the Qt GUI headers that most of the windows' files include,
// compiled once per build tree and given to every library and program that links the GUI layer
// (CMake's precompiled headers). Only headers that change with the system's packages belong here,
// never the project's own.
#pragma once

#include "../core/precompiled.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
