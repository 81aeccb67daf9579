// A test of the data layer that starts from the program's start values and leaves them behind.
// The reset runs before the fixture's members are made and after they are gone, so that a data
// module among them is made over the start values.
#pragma once

#include <gtest/gtest.h>

#include "data/dati.h"

class DataStateTest : public ::testing::Test {
  protected:
    DataStateTest() { resetDataState(); }
    ~DataStateTest() override { resetDataState(); }
};
