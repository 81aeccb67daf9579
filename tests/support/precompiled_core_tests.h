// What the test programs that link no GUI include beside the core's precompiled headers:
// GoogleTest and Qt Test (without its widget part), compiled once per build tree.
#pragma once

#include "../../platform/core/precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
