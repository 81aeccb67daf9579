// A temporary working folder for the user-file tests, with the settings and names at their
// start values and a view that records what it was given.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "data/dati.h"
#include "data/name_lists.h"
#include "data/settings.h"

// Each setter keeps the latest value in its field and also appends one text line to calls, so a
// test can check both the final state and the order in which the loaders reached the view.
class RecordingView : public HelpLanguageView, public NameListView {
  public:
    // Every call in order, e.g. "help ./help/kv4720_ita.chm", "checks 1 0", "unit 2 Unit (3)".
    QStringList calls;
    std::array<QString, kUnitNameCount> unitCaptions;
    std::array<QString, kZoneNameCount> zoneHints;
    std::array<QString, kOutputNameCount> outputHints;
    std::array<QString, kInputNameCount> inputHints;
    QStringList musicItems;
    QString helpFile;
    bool italianoChecked = false;
    bool englishChecked = false;

    void setHelpFile(const QString& path) override {
        helpFile = path;
        calls << QStringLiteral("help ") + path;
    }
    void setHelpLanguageChecks(bool italiano, bool english) override {
        italianoChecked = italiano;
        englishChecked = english;
        calls << QStringLiteral("checks %1 %2").arg(int(italiano)).arg(int(english));
    }
    void setUnitCaption(int index, const QString& caption) override {
        // at() throws std::out_of_range for an index past the array, so a loader that counts too
        // far fails the test instead of writing beyond the field.
        unitCaptions.at(index) = caption;
        calls << QStringLiteral("unit %1 %2").arg(index).arg(caption);
    }
    void setZoneHint(int index, const QString& name) override {
        zoneHints.at(index) = name;
        calls << QStringLiteral("zone %1 %2").arg(index).arg(name);
    }
    void setOutputHint(int index, const QString& name) override {
        outputHints.at(index) = name;
        calls << QStringLiteral("out %1 %2").arg(index).arg(name);
    }
    void setInputHint(int index, const QString& name) override {
        inputHints.at(index) = name;
        calls << QStringLiteral("in %1 %2").arg(index).arg(name);
    }
    void setMusicNames(const std::array<QString, kMusicNameCount>& names) override {
        // Each call replaces the whole list; the call line joins the names with '|', e.g. "music
        // Radio|CD|TUNER|AUX|Remote input".
        musicItems = QStringList(names.begin(), names.end());
        calls << QStringLiteral("music ") + musicItems.join(u'|');
    }
};

// Each test runs inside its own fresh temporary folder, made current, with the data state reset
// and view_ registered as both views; TearDown undoes this in reverse order.
class UserFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp stops it there, and gtest then skips the test body.
        ASSERT_TRUE(dir_.isValid());
        previousDir_ = QDir::currentPath();
        // The readers and the tests use relative names such as "unit.txt", so the temporary folder
        // must be current before anything is read or written.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        resetDataState();
        setHelpLanguageView(&view_);
        setNameListView(&view_);
    }
    void TearDown() override {
        // The views are unregistered before the reset, so the data layer holds no pointer to view_
        // once the fixture goes.
        setHelpLanguageView(nullptr);
        setNameListView(nullptr);
        resetDataState();
        // This runs before dir_ is destroyed, so the folder is no longer current when
        // QTemporaryDir removes it.
        QDir::setCurrent(previousDir_);
    }

    static void writeFile(const QString& name, const QByteArray& bytes) {
        const qsizetype slash = name.lastIndexOf(u'/');
        // A parent folder is made only when a slash follows the first character, e.g.
        // "Language/Lingue.txt" creates "Language".
        if (slash > 0)
            QDir().mkpath(name.left(slash));
        QFile file(name);
        // ASSERT inside this helper returns only from the helper, not from the test, but the
        // failure is still recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }
    // The entries of the working folder, to see that no temporary file stayed behind.
    QStringList folderEntries() const {
        // The list is sorted by name and includes hidden entries without "." and "..", so a
        // leftover temporary file shows up even if its name starts with a dot.
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The given lines, each ended by CR LF.
    static QByteArray crlfLines(const QList<QByteArray>& lines) {
        // e.g. {"a", "b"} gives "a\r\nb\r\n"; an empty list gives an empty array.
        QByteArray out;
        for (const QByteArray& line : lines)
            out += line + "\r\n";
        return out;
    }

    RecordingView view_;

  private:
    QTemporaryDir dir_;
    QString previousDir_;
};
