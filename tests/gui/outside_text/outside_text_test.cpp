// Text from outside the program in every view that shows it: the names of the five list files,
// the message folder's path, title and descriptions, the version texts of the executable in the
// start folder, the boxes that name them, the boxes of Qt's own file dialog that name a file
// typed or listed and the tip of a folder on its sidebar, and the print dialog's labels that show
// a printer's settings. Each text holds an <img> naming a FIFO in the working folder and a <b>. A
// view that took it for rich text would make the main thread open the FIFO, which blocks it for
// good (a guard frees it after a few seconds and the case fails), or would draw "Zone" in bold
// without its angle brackets.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

#include "editor/config.h"
#include "elf_image.h"
#include "mainwindow/about_box.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "msgfolder/message_files.h"
#include "msgfolder/sdimain.h"
#include "platform/core/version_block_builder.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/static_text.h"
#include "reports/report_menu_fixture.h"
#include "support/dialog_user.h"
#include "support/fake_print_server.h"
#include "support/shown_text.h"
#include "support/special_files.h"

namespace {

namespace vb = kv::version_block;
using kv::DialogAnswer;

// "f" is the FIFO in the working folder, where a relative image source is looked for.
constexpr char kFifo[] = "f";
constexpr char kName[] = "<img src=f><b>Zone</b>";
// A name the user types: at most 20 characters.
constexpr char kTypedName[] = "<img src=f><b>Z</b>";
// File names, which hold no "/": one typed that is not there, one listed in the working folder.
constexpr char kMissingFile[] = "<img src=f><b>Zone missing.cfi";
constexpr char kListedFile[] = "<img src=f><b>Zone.cfi";
// A folder in the working folder, which the user has put on the file dialogs' sidebar.
constexpr char kSidebarFolder[] = "<img src=f><b>Zone";

constexpr vb::TranslationDef kItalian{0x0410, 0x04E4};
constexpr vb::TranslationDef kTranslations[] = {kItalian};
constexpr vb::StringDef kStrings[] = {{kItalian, "FileDescription", kName}};
constexpr vb::BlockDef kBlock{{1, 0, 0, 0}, {1, 0, 0, 0}, kTranslations, kStrings};

QByteArray executableWithNames() {
    constexpr auto block = vb::buildBlock<vb::blockSize(kBlock)>(kBlock);
    const kvtest::ElfImage elf =
        kvtest::makeElf(true, {{vb::kSectionName, {block.begin(), block.end()}}});
    return QByteArray(reinterpret_cast<const char*>(elf.bytes.data()), qsizetype(elf.bytes.size()));
}

using kv::test::drawnText;
using kv::test::hover;

// Draws the widget once, as the screen would (laying out a rich text loads its images), and
// gives `text` back.
QString drawn(QWidget* widget, const QString& text) {
    widget->grab();
    return text;
}

QString drawnLabel(QLabel* label) {
    return drawn(label, drawnText(label));
}

// Reads the next modal dialog once it is open: `read` gives what it shows and closes it, or
// nothing while the dialog is not the one awaited. Stops with the reader.
class ModalReader {
  public:
    explicit ModalReader(std::function<std::optional<QString>(QWidget*)> read) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, read] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || text_)
                return;
            text_ = read(modal);
        });
        timer_.start();
    }
    QString text() const { return text_.value_or(QStringLiteral("(not shown)")); }

  private:
    QTimer timer_;
    std::optional<QString> text_;
};

// A message box's text as drawn; the box is closed with Esc.
std::optional<QString> readMessageBox(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr)
        return std::nullopt;
    const QString text = drawnLabel(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    drawn(box, text);
    QTest::keyClick(box, Qt::Key_Escape);
    return text;
}

// The user at Qt's own file dialog (the real one, as the program shows it) and at the boxes it
// brings up.
using kv::test::DialogUser;

template <class Dialog>
Dialog* shown() {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

QFileDialog* shownFileDialog() {
    return shown<QFileDialog>();
}

// Types `name` into the file name field and presses Enter.
DialogUser::Step typeFileName(const QString& name) {
    return [name] {
        QFileDialog* dialog = shownFileDialog();
        auto* field = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (field == nullptr)
            return false;
        field->setFocus();
        QTest::keyClicks(field, name);
        DialogUser::later([field] { QTest::keyClick(field, Qt::Key_Return); });
        return true;
    };
}

// Right-clicks `name` in the dialog's file list, once it is listed.
DialogUser::Step rightClickListed(const QString& name) {
    return [name] {
        QFileDialog* dialog = shownFileDialog();
        if (dialog == nullptr)
            return false;
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->model() == nullptr)
                continue;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex item = view->model()->index(row, 0, root);
                if (item.data().toString() != name || view->visualRect(item).isEmpty())
                    continue;
                const QPoint at = view->visualRect(item).center();
                QWidget* area = view->viewport();
                QTest::mouseClick(area, Qt::LeftButton, {}, at);
                // What the window system sends on the right button.
                DialogUser::later([area, at] {
                    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
                    QApplication::sendEvent(area, &event);
                });
                return true;
            }
        }
        return false;
    };
}

// Chooses `item` in the context menu, once it is up.
DialogUser::Step chooseFromContextMenu(const QString& item) {
    return [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text().remove(u'&') == item) {
                const QPoint at = menu->actionGeometry(action).center();
                DialogUser::later([menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
                return true;
            }
        }
        return false;
    };
}

// Reads the message box once it is up and closes it as with Esc.
DialogUser::Step readBox(QString& text) {
    return [&text] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return false;
        const std::optional<QString> read = readMessageBox(modal);
        text = read.value_or(text);
        return read.has_value();
    };
}

// Rests the mouse on the entry of `folder` in the dialog's sidebar, once it is listed: `tip` is
// the tool tip that comes up.
DialogUser::Step restOnSidebarEntry(const QString& folder, QString& tip) {
    return [folder, &tip] {
        QFileDialog* dialog = shownFileDialog();
        auto* sidebar = dialog ? dialog->findChild<QAbstractItemView*>("sidebar") : nullptr;
        if (sidebar == nullptr || !sidebar->isVisible() || sidebar->model() == nullptr)
            return false;
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
            const QModelIndex item = sidebar->model()->index(row, 0);
            const QRect at = sidebar->visualRect(item);
            if (item.data().toString() == QFileInfo(folder).fileName() && !at.isEmpty()) {
                tip = hover(sidebar->viewport(), at.center());
                return true;
            }
        }
        return false;
    };
}

// Picks the printer `name` in the print dialog's list of printers, by typing its name there as
// the user does, once it is listed.
DialogUser::Step pickPrinter(const QString& name) {
    return [name] {
        auto* dialog = shown<QPrintDialog>();
        auto* printers = dialog ? dialog->findChild<QComboBox*>("printers") : nullptr;
        if (printers == nullptr || printers->findText(name) < 0)
            return false;
        printers->setFocus();
        QTest::keyClicks(printers, name);
        return true;
    };
}

// Reads the print dialog's Location and Type of the printer chosen, as drawn.
DialogUser::Step readPrinterLabels(QString& text) {
    return [&text] {
        auto* dialog = shown<QPrintDialog>();
        auto* location = dialog ? dialog->findChild<QLabel*>("location") : nullptr;
        auto* type = dialog ? dialog->findChild<QLabel*>("type") : nullptr;
        if (location == nullptr || type == nullptr)
            return false;
        text = drawnLabel(location) + " / " + drawnLabel(type);
        return true;
    };
}

template <class Dialog>
DialogUser::Step closeDialog() {
    return [] {
        Dialog* dialog = shown<Dialog>();
        if (dialog == nullptr)
            return false;
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    };
}

// The file dialogs' sidebar as the user's drag of `folder` onto it leaves it: Qt keeps the
// sidebar among its own settings (QtProject.conf), which every later file dialog reads.
void dragOntoSidebar(const QString& folder) {
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.beginGroup(QStringLiteral("FileDialog"));
    QStringList urls = settings.value(QStringLiteral("shortcuts")).toStringList();
    if (urls.isEmpty())  // what the sidebar holds at first: the computer and the home folder
        urls = {QStringLiteral("file:"), QUrl::fromLocalFile(QDir::homePath()).toString()};
    urls << QUrl::fromLocalFile(folder).toString();
    settings.setValue(QStringLiteral("shortcuts"), urls);
}

// Where this process's print server listens. The printing system's client library reads it
// once, at the first printer looked up, so it is one place for the whole process.
QString printServerSocket() {
    static const QString socket = QDir::temp().filePath(
        QStringLiteral("kv4720-print-%1.sock").arg(QCoreApplication::applicationPid()));
    return socket;
}

class OutsideTextTest : public ReportMenuTest {
  protected:
    void SetUp() override {
        ReportMenuTest::SetUp();
        ASSERT_TRUE(kv::test::makeFifo(path(kFifo)));
        // Qt's own settings (the file dialogs' sidebar and history) are the test's, and so is the
        // print server that the print dialog asks for printers, never the machine's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("config"));
        qputenv("CUPS_SERVER", QFile::encodeName(printServerSocket()));
        for (const char* list : {kUnitNamesFileName, kZoneNamesFileName, kOutputNamesFileName,
                                 kInputNamesFileName, kMusicNamesFileName})
            writeFile(list, QByteArray(kName) + "\r\n");
    }
    void TearDown() override {
        QToolTip::hideText();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        ReportMenuTest::TearDown();
    }

    // Config > Open in the real file dialog, where the user takes `steps`, then closes it.
    void inTheOpenDialog(std::vector<DialogUser::Step> steps) {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::real());
        // The dialog is Qt's own, whose boxes these are, on a desktop that offers its own too.
        bool qtsOwn = false;
        steps.insert(steps.begin(), [&qtsOwn] {
            QFileDialog* dialog = shownFileDialog();
            qtsOwn = dialog != nullptr && dialog->testOption(QFileDialog::DontUseNativeDialog);
            return dialog != nullptr;
        });
        steps.push_back(closeDialog<QFileDialog>());
        DialogUser user(std::move(steps));
        ASSERT_TRUE(chooseFromMenu({form_->Config1}, form_->Open1));
        EXPECT_TRUE(user.done()) << "the dialog was closed at the deadline";
        EXPECT_TRUE(qtsOwn);
    }

    // As inTheOpenDialog: what the box that the steps bring up showed.
    QString boxInTheOpenDialog(std::vector<DialogUser::Step> steps) {
        QString box = QStringLiteral("(not shown)");
        steps.push_back(readBox(box));
        inTheOpenDialog(std::move(steps));
        return box;
    }

    // The message folder compiler over a folder whose path holds the name, its index naming
    // it too: Open-create with the folder chosen, then `answers` for the dialogs that follow.
    std::unique_ptr<TSDIAppForm> openMessageFolder(bool indexIsLink,
                                                   std::vector<DialogAnswer> answers = {}) {
        const QString name = QStringLiteral("card") + kName + "/MSGTELK";
        const QString folder = path(name);
        QDir(folder).removeRecursively();
        writeFile(name + "/005.WAV", "wavwav");
        if (indexIsLink)
            EXPECT_TRUE(kv::test::makeLink(folder + "/MSGLIST.TXT", path("elsewhere")));
        else
            writeFile(name + "/MSGLIST.TXT",
                      QByteArray(";") + kName + "\r\n005|" + kName + "|6\r\n");
        auto window = std::make_unique<TSDIAppForm>();
        window->show();
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok(folder));
        for (DialogAnswer& a : answers)
            dialogs.answer(std::move(a));
        window->MsgFolder->trigger();
        EXPECT_EQ(dialogs.pending(), 0u);
        return window;
    }
};

TEST_F(OutsideTextTest, EveryViewShowsTheTextAsItIsAndOpensNoFileItNames) {
    // The window draws its captions as it comes up.
    kv::test::FifoGuard startGuard({path(kFifo)}, std::chrono::seconds(3));
    TForm1& form = startConnected();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.grab();
    EXPECT_FALSE(startGuard.stop()) << "the main window opened the file a name names";

    struct View {
        const char* name;
        QString expected;
        std::function<QString()> show;  // what the view draws
    };
    const View views[] = {
        {"unit caption (unit.txt)", QString(kName) + " (1)",
         [&] { return drawn(form.UnitNameLabels[0], form.UnitNameLabels[0]->text()); }},
        {"zone hint (zone.txt)", kName, [&] { return hover(form.ZoneCells[0]); }},
        {"output hint (uscite.txt)", kName, [&] { return hover(form.OutCells[0]); }},
        {"input hint (input.txt)", kName, [&] { return hover(form.InCells[0]); }},
        {"music source caption (musica.txt)", kName,
         [&] { return drawnLabel(form.MusicSourceLabels[0]); }},
        {"music source list (musica.txt)", kName,
         [&] { return drawn(form.CbMusicAtt, form.CbMusicAtt->itemText(0)); }},
        {"zone hint after a rename", kTypedName,
         [&] {
             kv::ScriptedDialogs dialogs;
             dialogs.answer(DialogAnswer::ok(kTypedName));
             QTest::mouseDClick(form.ZoneCells[1], Qt::LeftButton);
             EXPECT_EQ(dialogs.pending(), 0u) << "the rename box was shown";
             return hover(form.ZoneCells[1]);
         }},
        {"rename box's default text", kName,
         [&] {
             // Cancel keeps the name, longer than a typed one may be: the box comes again.
             kv::ScriptedDialogs dialogs;
             dialogs.answer(DialogAnswer::cancel()).answer(DialogAnswer::ok("Out 1"));
             QTest::mouseDClick(form.OutCells[0], Qt::LeftButton);
             return dialogs.shown().empty() ? QString() : dialogs.shown()[0].defaultText;
         }},
        {"status report (music source names)", QString(kName) + " setting = ",
         [&] {
             if (!chooseFromMenu({form.Report1}, form.Status1))
                 return QStringLiteral("(no menu)");
             return drawn(report_->RichEdit1->viewport(), report_->RichEdit1->toPlainText());
         }},
        {"editor's unit list", QString(kName) + " (1)",
         [&] {
             TForm2 editor(form.helpGlyph, &form);
             editor.show();
             const QString text = drawn(&editor, editor.CBUnit->itemText(0));
             editor.EditorModified = 0;
             editor.close();
             return text;
         }},
        {"about box's version text", QString("Product : ") + kName,
         [&] {
             writeFile("kv4720", executableWithNames());
             StartDir = folder_.path();
             TAboutBoxMain box(&form);
             AboutBoxMain = &box;
             const ModalReader reader([&box](QWidget* modal) -> std::optional<QString> {
                 if (modal != &box)
                     return std::nullopt;
                 const QString text = drawnLabel(box.ProductName);
                 box.accept();
                 return text;
             });
             const bool chosen = chooseFromMenu({form.Help1}, form.Info1);
             return chosen ? reader.text() : QStringLiteral("(no menu)");
         }},
        {"message folder's path in the status bar", QString(kName) + "/MSGTELK",
         [&] {
             auto window = openMessageFolder(false);
             return drawnLabel(window->StatusPanel1);
         }},
        {"message list title", kName,
         [&] {
             auto window = openMessageFolder(false);
             return drawn(window->Edit2, window->Edit2->text());
         }},
        {"message description", kName,
         [&] {
             auto window = openMessageFolder(false);
             const QTableWidgetItem* item = window->Lista->item(0, 1);
             return drawn(window->Lista, item != nullptr ? item->text() : QString());
         }},
        {"box naming an index that is a link", QString(kName) + "/MSGTELK/MSGLIST.TXT",
         [&] {
             const ModalReader reader(readMessageBox);
             auto window = openMessageFolder(true, {DialogAnswer::real()});
             return reader.text();
         }},
        {"open dialog's box for a name typed that is not there", kMissingFile,
         [&] { return boxInTheOpenDialog({typeFileName(kMissingFile)}); }},
        {"open dialog's question before it deletes a file", kListedFile,
         [&] {
             writeFile(kListedFile, "cfi");
             // No keeps the file.
             const QString box = boxInTheOpenDialog(
                 {rightClickListed(kListedFile), chooseFromContextMenu("Delete")});
             EXPECT_TRUE(QFile::remove(path(kListedFile))) << "the file was deleted";
             return box;
         }},
        {"open dialog's tip of a folder on its sidebar", path(kSidebarFolder),
         [&] {
             EXPECT_TRUE(QDir().mkpath(path(kSidebarFolder)));
             dragOntoSidebar(path(kSidebarFolder));
             QString tip = QStringLiteral("(not shown)");
             inTheOpenDialog({restOnSidebarEntry(path(kSidebarFolder), tip)});
             return tip;
         }},
        {"print dialog's location and type of a printer", QString(kName) + " / " + kName + " 4720",
         [&] {
             const kv::test::FakePrintServer server(printServerSocket(),
                                                    {"office", kName, QByteArray(kName) + " 4720"});
             EXPECT_TRUE(server.listening());
             kv::ScriptedDialogs dialogs;
             dialogs.answer(DialogAnswer::real());
             QString labels = QStringLiteral("(not shown)");
             DialogUser user(
                 {pickPrinter("office"), readPrinterLabels(labels), closeDialog<QPrintDialog>()});
             report_->show();
             QTest::mouseClick(report_->ToolButton2, Qt::LeftButton);
             EXPECT_TRUE(user.done()) << "the dialog was closed at the deadline; the print server "
                                         "was asked for the printer "
                                      << server.printerRequests() << " times";
             return labels;
         }},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        kv::test::FifoGuard guard({path(kFifo)}, std::chrono::seconds(3));
        const QString shown = v.show();
        EXPECT_FALSE(guard.stop()) << "the view opened the file its text names";
        EXPECT_TRUE(shown.contains(v.expected)) << shown.toStdString();
    }
}

}  // namespace
