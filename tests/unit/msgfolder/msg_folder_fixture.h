// A temporary folder to hold a message folder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "support/temp_folder.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class MsgFolderTest : public testing::Test, protected kv::test::TempFolder {
  protected:
    void SetUp() override { ASSERT_TRUE(folderValid()); }

    // A message file of `size` bytes.
    void writeWave(const QString& name, int size) { writeFile(name, QByteArray(size, 'w')); }
};
