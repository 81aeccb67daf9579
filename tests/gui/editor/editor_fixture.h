// The configuration editor built as the program builds it, over a configuration image that each
// test plants in ConfigImage; the shared state is put back around it. The editor is shown without
// its modal loop, so a test drives it through its controls and closes it as the user would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

#include "data/dati.h"
#include "data/name_lists.h"
#include "editor/config.h"
#include "platform/gui/static_text.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class EditorTest : public testing::Test {
  protected:
    void SetUp() override {
        // The editor's help files are looked for in the working folder.
        ASSERT_TRUE(folder_.isValid());
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
        resetSharedState();
        // The main window's help picture, as the program passes it.
        const QPixmap glyph(QStringLiteral(KV4720_HELP_GLYPH));
        ASSERT_FALSE(glyph.isNull());
        form_ = std::make_unique<TForm2>(glyph);
    }

    void TearDown() override {
        if (form_ && form_->isVisible()) {
            form_->EditorModified = 0;  // no question on the way out
            form_->close();
        }
        form_.reset();
        resetSharedState();
        QDir::setCurrent(previousDir_);
    }

    static void resetSharedState() {
        resetDataState();
        resetEditorState();
    }

    TForm2& open() {
        form_->show();
        return *form_;
    }

    // The user picks tab p.
    void pickPage(int p) {
        QTabBar* bar = form_->Page->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(p).center());
        ASSERT_EQ(form_->Page->currentIndex(), p);
    }

    // The user chooses item i of a drop-down list: opens it, moves to the item and takes it
    // with Enter (only the item taken is activated, as with a click on it).
    static void choose(QComboBox* list, int i) {
        list->showPopup();
        QAbstractItemView* view = list->view();
        view->setCurrentIndex(view->model()->index(i, list->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(list->currentIndex(), i);
        ASSERT_FALSE(view->isVisible());
    }

    static void click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    kv::StaticText* cell(int r, int c) const {
        return form_->MaskCells[std::size_t(r)][std::size_t(c)];
    }

    QTemporaryDir folder_;
    QString previousDir_;
    std::unique_ptr<TForm2> form_;
};
