// The standard and Qt Core headers that most of the project's files include, compiled once per
// build tree and given to every library and program that links the core and no GUI (CMake's
// precompiled headers). Only headers that change with the system's packages belong here, never
// the project's own, and no header of QtGui or QtWidgets: a core file that includes one must fail
// to build.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
