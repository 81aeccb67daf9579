#include "reportwindow/listForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/core/text_file.h"
#include "platform/gui/fonts.h"
#include "platform/gui/message_box.h"
#include "platform/gui/print_dialog.h"
#include "platform/gui/rich_text_print.h"
#include "platform/gui/show_last_error.h"
#include "platform/gui/window_frame.h"

TForm3* Form3 = nullptr;

void resetReportWindowState() {
    Form3 = nullptr;
}

// The pictures live in this static library: their resource must be registered by name.
static void initResources() {
    Q_INIT_RESOURCE(reportwindow);
}

namespace {

QToolButton* addToolButton(QToolBar* bar, QAction* action, const char* name) {
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(name);
    button->setToolTip(action->text());  // the hint, shown
    return button;
}

}  // namespace

TForm3::TForm3(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    initResources();
    setObjectName("Form3");
    // Closing the main window ends the program even while this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(kv::tahomaFont(8));
    setWindowIcon(QIcon(QStringLiteral(":/reportwindow/report_window_icon.png")));
    resize(kClientWidth, kClientHeight);

    ImageList1 = {QIcon(QStringLiteral(":/reportwindow/report_print.png")),
                  QIcon(QStringLiteral(":/reportwindow/report_save.png"))};
    // ActionList1.
    save = new QAction(ImageList1[1], QStringLiteral("save"), this);
    save->setObjectName("save");
    print = new QAction(ImageList1[0], QStringLiteral("print"), this);
    print->setObjectName("print");
    connect(save, &QAction::triggered, this, [this] { saveExecute(save); });
    connect(print, &QAction::triggered, this, [this] { printExecute(print); });

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolButton1 = addToolButton(ToolBar1, save, "ToolButton1");
    ToolButton2 = addToolButton(ToolBar1, print, "ToolButton2");

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setAcceptRichText(false);
    // Table rows must not break: long lines scroll sideways.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(RichEdit1, 1);

    SaveDialog1.filter = QStringLiteral("Rich Text Format|*.rtf|Text|*.txt");
}

TForm3::~TForm3() {
    if (Form3 == this)
        Form3 = nullptr;
}

// ---- writing a report ----

QTextDocument* TForm3::target() const {
    return pending_ != nullptr ? pending_ : RichEdit1->document();
}

void TForm3::beginUpdate() {
    startPendingText();
}

void TForm3::startPendingText() {
    pendingEdit_ = QTextCursor();
    delete pending_;
    pending_ = new QTextDocument(RichEdit1);  // freed when the next report replaces it
    // Writing a report is no step the user could undo; undo comes back when it is shown.
    pending_->setUndoRedoEnabled(false);
    pending_->setDefaultFont(RichEdit1->document()->defaultFont());
    // One edit for all the lines: nothing of the text is laid out while they come.
    pendingEdit_ = QTextCursor(pending_);
    pendingEdit_.beginEditBlock();
    holdsLines_ = false;
}

void TForm3::endUpdate() {
    if (pending_ == nullptr)
        return;
    pendingEdit_.endEditBlock();
    pendingEdit_ = QTextCursor();
    // A whole new text: the text control lays it out step by step, the visible part first.
    // The control deletes only the text it made itself; an earlier report's text is ours.
    QTextDocument* shown = RichEdit1->document();
    const bool ours = shown->parent() == RichEdit1;
    RichEdit1->setDocument(std::exchange(pending_, nullptr));
    if (ours)
        delete shown;
}

void TForm3::clearReport() {
    pendingOuterWidth_ = 0;
    if (pending_ != nullptr) {
        startPendingText();
        return;
    }
    RichEdit1->document()->setUndoRedoEnabled(false);
    RichEdit1->clear();
    holdsLines_ = false;
}

void TForm3::setParagraphAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
}

void TForm3::setUnderline(bool on) {
    if (underline_ != on) {
        underline_ = on;
        formatValid_ = false;
    }
}

void TForm3::setFontSize(int points) {
    if (fontSize_ != points) {
        fontSize_ = points;
        formatValid_ = false;
    }
}

void TForm3::setFontName(const QString& name) {
    if (fontName_ != name) {
        fontName_ = name;
        formatValid_ = false;
    }
}

const QTextCharFormat& TForm3::charFormat() {
    if (!formatValid_) {
        // The two faces of the reports come from the platform's font layer: Courier resolves
        // to a fixed-pitch face even where no font of that name is installed.
        QFont font = fontName_ == QLatin1String("Courier")  ? kv::courierFont(fontSize_)
                     : fontName_ == QLatin1String("Tahoma") ? kv::tahomaFont(fontSize_)
                                                            : QFont(fontName_, fontSize_);
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(underline_);
        format_ = QTextCharFormat();
        format_.setFont(font, QTextCharFormat::FontPropertiesAll);
        formatValid_ = true;
    }
    return format_;
}

void TForm3::addLine(const QString& text) {
    QTextBlockFormat block;
    block.setAlignment(alignment_);
    const QTextCharFormat& format = charFormat();
    QTextCursor cursor(target());
    cursor.movePosition(QTextCursor::End);
    if (lineCount() == 0) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(format);
    } else {
        cursor.insertBlock(block, format);
    }
    cursor.insertText(text, format);
    holdsLines_ = true;
}

int TForm3::lineCount() const {
    const QTextDocument* document = target();
    if (!holdsLines_ && document->isEmpty())
        return 0;
    return document->blockCount();
}

void TForm3::setOuterWidth(int width) {
    kv::setOuterWidth(this, width);
    // Where the frame is known only once the window is shown, showReport sets it again then.
    pendingOuterWidth_ = width;
}

void TForm3::showReport() {
    endUpdate();
    RichEdit1->document()->setUndoRedoEnabled(true);
    // A new report is read from its top.
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->verticalScrollBar()->setValue(0);
    RichEdit1->horizontalScrollBar()->setValue(0);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    if (pendingOuterWidth_ > 0)
        kv::setOuterWidth(this, std::exchange(pendingOuterWidth_, 0));
    raise();
    activateWindow();
}

QStringList TForm3::reportLines() const {
    QStringList lines;
    if (lineCount() == 0)
        return lines;
    for (QTextBlock b = target()->begin(); b.isValid(); b = b.next()) {
        // A line break typed inside a line starts a line of its own in the file.
        lines << b.text().split(QChar::LineSeparator);
    }
    return lines;
}

// ---- handlers ----

void TForm3::showEvent(QShowEvent* event) {
    // A window the system shows again (after being minimized) is already placed.
    if (!event->spontaneous())
        FormShow(this);
    QWidget::showEvent(event);
}

void TForm3::FormShow(QObject*) {
    // Top and Left are the frame's: the title bar stays on the screen.
    kv::moveFrame(this, QPoint(kShowLeft, kShowTop));
}

void TForm3::saveExecute(QObject*) {
    kv::FileDialogOptions options = SaveDialog1;
    options.typeChanged = [this](int, const QString& currentName) {
        SaveDialog1TypeChange(currentName);
    };
    // No default extension: the name is taken as the user typed it.
    const QString name = kv::saveFileDialog(this, options);
    if (name.isEmpty())
        return;
    SaveDialog1.fileName = name;
    // Plain text, whichever file type was chosen.
    const kv::FileResult result = kv::writeTextLines(name, reportLines());
    if (!result)
        ShowLastError(result.error, QStringLiteral("Could not save the report"), name);
}

void TForm3::printExecute(QObject*) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!kv::printDialog(printer, this))
        return;
    // The screen's bitmap faces have no outlines: the page takes printable ones in their place.
    kv::printRichText(*RichEdit1->document(), printer);
    if (printer.printerState() == QPrinter::Error)
        kv::messageBox(nullptr, QStringLiteral("Printing failed"),
                       QCoreApplication::applicationName(), kv::MsgButtons::Ok, kv::MsgIcon::Error);
}

void TForm3::SaveDialog1TypeChange(const QString& currentName) {
    SaveDialog1.fileName = nameWithBareExtension(currentName);
}

QString nameWithBareExtension(const QString& name) {
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf('\\'));
    QString file = name.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        file.truncate(dot + 1);
    else
        file += QLatin1Char('.');
    return file;
}
