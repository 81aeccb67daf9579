// What the test programs with windows include beside the GUI layer's precompiled headers:
// GoogleTest and Qt Test, compiled once per build tree.
#pragma once

#include "../../platform/gui/precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
