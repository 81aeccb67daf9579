// Text that looks like markup, shown as it is in what Qt shows by itself: every tool tip, whatever
// gives it, and the labels of Qt's own dialogs; the programs' own dialogs keep their labels as
// they make them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>

#include "support/shown_text.h"

namespace {

using kv::test::drawnText;
using kv::test::hover;

const QString kText = QStringLiteral("<b>Zone</b> & <i>Hall</i>");

TEST(PlainToolTip, ShowsTheTextAsItIsWhateverGivesIt) {
    struct Case {
        const char* name;
        // Gives the tip to a widget in the shown `window` and tells where the mouse rests for it.
        std::function<std::pair<QWidget*, QPoint>(QWidget& window)> prepare;
    };
    const Case cases[] = {
        {"a widget without children",
         [](QWidget& w) {
             w.setToolTip(kText);
             return std::pair{&w, w.rect().center()};
         }},
        {"a widget with a child",
         [](QWidget& w) {
             new QLabel(QStringLiteral("7"), &w);
             w.setToolTip(kText);
             return std::pair{&w, w.rect().center()};
         }},
        {"an item of a view (its model's tip)",
         [](QWidget& w) {
             auto* list = new QListWidget(&w);
             list->resize(w.size());
             auto* item = new QListWidgetItem(QStringLiteral("Hall"), list);
             item->setToolTip(kText);
             list->show();
             return std::pair{list->viewport(), list->visualItemRect(item).center()};
         }},
        {"a tab of a tab bar",
         [](QWidget& w) {
             auto* tabs = new QTabBar(&w);
             tabs->setTabToolTip(tabs->addTab(QStringLiteral("Hall")), kText);
             tabs->show();
             return std::pair{static_cast<QWidget*>(tabs), tabs->tabRect(0).center()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(120, 60);
        window.show();
        const auto [widget, at] = c.prepare(window);
        EXPECT_EQ(hover(widget, at).toStdString(), kText.toStdString());
        QToolTip::hideText();
    }
}

// A dialog of the program's own, whose labels are as it makes them.
class ProgramsOwnDialog : public QDialog {
    Q_OBJECT
};

TEST(PlainLabels, QtsOwnDialogsShowTextAsItIsTheProgramsOwnAsTheyMakeIt) {
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        std::function<QLabel*(QDialog&)> label;  // once the dialog is shown
        QString drawn;
    };
    const Case cases[] = {
        {"an input dialog's prompt",
         [] {
             auto* dialog = new QInputDialog;
             dialog->setLabelText(kText);
             return dialog;
         },
         [](QDialog& d) { return d.findChild<QLabel*>(); }, kText},
        {"a label Qt's dialog gets once it is shown", [] { return new QDialog; },
         [](QDialog& d) {
             auto* label = new QLabel(kText, &d);
             label->show();
             return label;
         },
         kText},
        {"a label given its text after it was shown",
         [] {
             auto* dialog = new QDialog;
             new QLabel(dialog);
             return dialog;
         },
         [](QDialog& d) {
             auto* label = d.findChild<QLabel*>();
             label->setText(kText);
             return label;
         },
         kText},
        {"a rich label of the program's own dialog",
         [] {
             auto* dialog = new ProgramsOwnDialog;
             (new QVBoxLayout(dialog))->addWidget(new QLabel(kText));
             return dialog;
         },
         [](QDialog& d) { return d.findChild<QLabel*>(); }, QStringLiteral("Zone & Hall")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog(c.make());
        dialog->show();
        QLabel* label = c.label(*dialog);
        ASSERT_NE(label, nullptr);
        label->grab();
        EXPECT_EQ(drawnText(label).toStdString(), c.drawn.toStdString());
    }
}

}  // namespace

#include "plain_text_test.moc"
