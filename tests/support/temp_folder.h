// A temporary folder for one test, removed at its end, with helpers to put files into it and read
// them back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kv::test {

class TempFolder {
  protected:
    bool folderValid() const { return root_.isValid(); }

    QString path(const QString& name = QString()) const {
        return name.isEmpty() ? root_.path() : root_.filePath(name);
    }

    // Writes a file, making the folders on its way.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A folder's entries, hidden ones included, sorted by name.
    QStringList entries(const QString& folder = QString()) const {
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

  private:
    QTemporaryDir root_;
};

}  // namespace kv::test
