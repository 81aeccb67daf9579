// TSDIAppForm: the window's controls, actions, menus and tool bar, and the list on screen.
#include "msgfolder/sdimain.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/settings.h"
#include "platform/gui/fonts.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/window_frame.h"

// The destructor resets this only while it still points at the form being destroyed.
TSDIAppForm* SDIAppForm = nullptr;
QString msgFolderPath;
QString msgListPath;
// Zero-initialised table of message file lengths, indexed by message number.
msgfolder::MsgFileSizes msgFileSize{};

// Returns every global above to its initial value, so state from one form does not carry into the
// next.
void resetMsgFolderState() {
    SDIAppForm = nullptr;
    msgFolderPath.clear();
    msgListPath.clear();
    msgFileSize.fill(0);
}

namespace {

// Pixel sizes of the key and description columns, the grid rows and the first status panel.
constexpr int kKeyColumnWidth = 43;
constexpr int kDescriptionColumnWidth = 448;
constexpr int kRowHeight = 18;
constexpr int kStatusPanel0Width = 200;

// Shown in the second status panel until a folder is opened.
const QString kNotSelected = QStringLiteral("Message folder: not selected");

// One row of the action table: member names the form's pointer that createActions fills with the
// new QAction, and handler is the member function that its triggered signal calls with the action
// as sender.
struct ActionDef {
    QAction* TSDIAppForm::*member;
    const char* name;
    const char* caption;
    const char* category;
    const char* hint;  // "short|long": the tool tip and the status bar's text
    QKeySequence shortcut;
    QStyle::StandardPixmap icon;
    // icon is read only when hasIcon is true.
    bool hasIcon;
    // Starting state; setFolderOpen later switches every action except Help and Exit.
    bool enabled;
    void (TSDIAppForm::*handler)(QObject*);
};

// Only MsgFolder, Help and Exit start enabled, the same state setFolderOpen(false) produces.
const ActionDef kActions[] = {
    {&TSDIAppForm::MsgFolder, "MsgFolder", "&Open-create Message Folder", "File",
     "Open-Create|Open or create a message folder", QKeySequence(Qt::CTRL | Qt::Key_O),
     QStyle::SP_DirOpenIcon, true, true, &TSDIAppForm::MsgFolderExecute},
    {&TSDIAppForm::CloseFolder, "CloseFolder", "&Close Folder", "File",
     "Close|Close message folder", QKeySequence(Qt::CTRL | Qt::Key_C), QStyle::SP_DirClosedIcon,
     true, false, &TSDIAppForm::CloseFolderExecute},
    {&TSDIAppForm::AddMsg, "AddMsg", "&Add Message to List", "File",
     "Add|Add a .wav file to the message list", QKeySequence(Qt::CTRL | Qt::Key_A),
     QStyle::SP_FileDialogNewFolder, true, false, &TSDIAppForm::AddMsgExecute},
    {&TSDIAppForm::DeleteMsg, "DeleteMsg", "&Delete Message from List", "File",
     "Delete|Delate a .wav file from the list", QKeySequence(Qt::CTRL | Qt::Key_X),
     QStyle::SP_TrashIcon, true, false, &TSDIAppForm::DeleteMsgExecute},
    {&TSDIAppForm::ChgTitle, "ChgTitle", "&Change title", "Edit",
     "Change title|Change title of message list", QKeySequence(Qt::CTRL | Qt::Key_T),
     QStyle::SP_FileDialogDetailedView, true, false, &TSDIAppForm::ChgTitleExecute},
    {&TSDIAppForm::FileFnd, "FileFnd", "&Find file", "Edit", "Find|Find file in the message list",
     QKeySequence(Qt::CTRL | Qt::Key_F), QStyle::SP_FileDialogContentsView, true, false,
     &TSDIAppForm::FileFndExecute},
    {&TSDIAppForm::ChgFile, "ChgFile", "C&hange description", "Edit",
     "Change description|Change description of message file", QKeySequence(Qt::CTRL | Qt::Key_E),
     QStyle::SP_FileDialogInfoView, true, false, &TSDIAppForm::ChgFileExecute},
    {&TSDIAppForm::HelpAct, "HelpAct", "&Help", "Help", "Help|Help compiler info", QKeySequence(),
     QStyle::SP_CustomBase, false, true, &TSDIAppForm::HelpActExecute},
    // Its caption is "ExitAct"; the menu item that shows it reads "Exit".
    {&TSDIAppForm::ExitAct, "ExitAct", "Exit", "Help", "", QKeySequence(), QStyle::SP_CustomBase,
     false, true, &TSDIAppForm::ExitActExecute},
};

// A hint "short|long" gives the tool tip and the status text; one without "|" gives both.
void setHint(QAction* action, const QString& hint) {
    // Example: "Add|Add a .wav file to the message list" gives the tool tip "Add" and the status
    // tip "Add a .wav file to the message list"; an empty hint gives empty tips.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QMenu* addSubmenu(QMenuBar* bar, const char* name, const char* caption, const char* hint) {
    // The menu is parented to the bar, which owns it; its hint appears in the first panel, through
    // event(), when the menu title is hovered.
    auto* menu = new QMenu(QString::fromUtf8(caption), bar);
    menu->setObjectName(name);
    menu->menuAction()->setStatusTip(QString::fromUtf8(hint));
    bar->addMenu(menu);
    return menu;
}

}  // namespace

TSDIAppForm::TSDIAppForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName("SDIAppForm");
    setWindowTitle(QStringLiteral("R4720 message folder compiler"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The order matters: createMenu and createToolBar place the actions createActions made, and
    // createControls lays out MainMenu1 and ToolBar1.
    createActions();
    createMenu();
    createToolBar();
    createControls();

    // The client area below the menu bar is 600 x 400 and holds the tool bar, the title, the
    // 600 x 300 list and the status bar.
    resize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
    StatusPanel1->setText(kNotSelected);
    // Records the working directory at construction time.
    sdiStartDir = QDir::currentPath();
}

TSDIAppForm::~TSDIAppForm() {
    // Clears the global only while it still points here, so destroying another form leaves a newer
    // one registered.
    if (SDIAppForm == this)
        SDIAppForm = nullptr;
}

void TSDIAppForm::createActions() {
    for (const ActionDef& def : kActions) {
        auto* action = new QAction(QString::fromUtf8(def.caption), this);
        action->setObjectName(def.name);
        action->setProperty("category", QString::fromLatin1(def.category));
        setHint(action, QString::fromUtf8(def.hint));
        action->setShortcut(def.shortcut);
        // WindowShortcut limits each key to this window.
        action->setShortcutContext(Qt::WindowShortcut);
        if (def.hasIcon)
            action->setIcon(style()->standardIcon(def.icon));
        action->setEnabled(def.enabled);
        const auto handler = def.handler;
        connect(action, &QAction::triggered, this,
                [this, action, handler] { (this->*handler)(action); });
        // Added to the dialog so that its shortcut works even where the action is not shown on a
        // menu or the tool bar.
        addAction(action);
        // Stores the action in the member named by the table entry, for example this->MsgFolder.
        this->*def.member = action;
    }
    // F1 opens the window's help.
    auto* f1 = new QAction(this);
    // F1 has no menu item; it is added to the dialog so its key works, and it calls the same
    // handler as HelpAct.
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, this, [this, f1] { HelpActExecute(f1); });
    addAction(f1);
}

void TSDIAppForm::createMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    // Keeps the bar inside the window on platforms with a global menu bar, so the height
    // arithmetic below holds.
    MainMenu1->setNativeMenuBar(false);
    File1 = addSubmenu(MainMenu1, "File1", "&File", "File related commands");
    File1->addActions({MsgFolder, CloseFolder, AddMsg, DeleteMsg});
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName("Exit1");
    setHint(Exit1, QStringLiteral("Exit|Exit application"));
    Edit1 = addSubmenu(MainMenu1, "Edit1", "&Edit", "Edit commands");
    Edit1->addActions({ChgTitle, FileFnd, ChgFile});
    // Help and ExitAct sit directly on the bar as clickable items, not in a submenu.
    MainMenu1->addAction(HelpAct);
    MainMenu1->addAction(ExitAct);
}

void TSDIAppForm::createToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // 16 x 16 icons keep the bar short, and the title area's fixed height subtracts the bar's
    // height.
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addActions({MsgFolder, CloseFolder});
    ToolBar1->addSeparator();
    ToolBar1->addActions({AddMsg, DeleteMsg});
    ToolBar1->addSeparator();
    ToolBar1->addActions({FileFnd, ChgTitle, ChgFile});
}

void TSDIAppForm::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar puts the bar above everything else, outside the layout's items.
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);

    auto* titleArea = new QWidget(this);
    titleArea->setObjectName("TitleArea");
    auto* titleLayout = new QVBoxLayout(titleArea);
    titleLayout->setContentsMargins(8, 4, 8, 4);
    titleLayout->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("Message list title"), titleArea);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Edit2 = new QLineEdit(titleArea);
    Edit2->setObjectName("Edit2");
    Edit2->setReadOnly(true);
    // Click focus only, so tabbing through the window skips the read-only title.
    Edit2->setFocusPolicy(Qt::ClickFocus);
    QPalette grey = Edit2->palette();
    // The base colour is the grey-text colour, so the read-only title looks inactive.
    grey.setColor(QPalette::Base, kv::resolveColor(kv::clGrayText, grey));
    Edit2->setPalette(grey);
    titleLayout->addWidget(Label1);
    titleLayout->addWidget(Edit2);
    layout->addWidget(titleArea);

    // The list's place stays while the list is hidden.
    auto* listArea = new QWidget(this);
    listArea->setObjectName("ListArea");
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // Starts as one row by two columns; showList sets the row count from the list.
    Lista = new QTableWidget(1, 2, listArea);
    Lista->setObjectName("Lista");
    Lista->setFont(kv::tahomaFont(8));
    Lista->horizontalHeader()->setFont(kv::tahomaFont(8));
    Lista->setHorizontalHeaderLabels({QStringLiteral("Msg"), QStringLiteral("Description")});
    Lista->verticalHeader()->hide();
    Lista->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Lista->horizontalHeader()->setStretchLastSection(false);
    Lista->horizontalHeader()->setSectionsClickable(false);
    Lista->horizontalHeader()->setHighlightSections(false);
    Lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Lista->setColumnWidth(0, kKeyColumnWidth);
    Lista->setColumnWidth(1, kDescriptionColumnWidth);
    // Whole-row, single selection with no in-place editing, so changes go only through the
    // actions.
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setShowGrid(true);
    Lista->setWordWrap(false);
    Lista->hide();
    listLayout->addWidget(Lista);
    // Stretch factor 1 gives the list area all the height the other parts leave.
    layout->addWidget(listArea, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setTextFormat(Qt::PlainText);
    // A fixed width keeps long hints from pushing the folder path off the bar.
    StatusPanel0->setFixedWidth(kStatusPanel0Width);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setObjectName("StatusPanel1");
    // It shows the folder's path, a name from the card.
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    layout->addWidget(StatusBar);

    // What the tool bar and the status bar leave of the upper 100 pixels holds the title.
    titleArea->setFixedHeight(kClientHeight - kListHeight - ToolBar1->sizeHint().height() -
                              StatusBar->sizeHint().height());
    // With no rows yet, this shows a single empty row.
    showList();
}

void TSDIAppForm::showEvent(QShowEvent* event) {
    // Only shows requested by the program, not ones from the window system such as un-minimising,
    // centre the window over its parent and run FormShow.
    if (!event->spontaneous()) {
        kv::centreFrameOver(this, parentWidget());
        FormShow(this);
    }
    QDialog::showEvent(event);
}

bool TSDIAppForm::event(QEvent* event) {
    // AutoHint: the long part of the hint under the mouse goes to the first panel.
    if (event->type() == QEvent::StatusTip) {
        StatusPanel0->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true ends the event here, so the tip shows only in the first panel.
        return true;
    }
    return QDialog::event(event);
}

void TSDIAppForm::FormShow(QObject*) {
    // Read at each show, so HelpActExecute uses the help file current at that time.
    helpFile_ = currentHelpFile();
}

void TSDIAppForm::HelpActExecute(QObject*) {
    kv::showHelpContext(helpFile_, kHelpContext);
}

void TSDIAppForm::ExitActExecute(QObject*) {
    close();
}

void TSDIAppForm::setFolderOpen(bool open) {
    folderOpen_ = open;
    // Opening a folder enables the editing actions and disables Open, and closing does the
    // reverse; Help and Exit are not touched.
    for (QAction* action : {ChgFile, FileFnd, ChgTitle, CloseFolder, DeleteMsg, AddMsg})
        action->setEnabled(open);
    MsgFolder->setEnabled(!open);
}

void TSDIAppForm::setTitle(const QString& title) {
    list_.title = title;
    Edit2->setText(title);
    // Moves the cursor to the start, so a long title shows its beginning.
    Edit2->setCursorPosition(0);
}

// The grid shows one row per message, key and description; an empty list shows one empty row.
void TSDIAppForm::showList() {
    // At least one row, so an empty list still shows one empty row.
    const int rows = std::max<int>(1, static_cast<int>(list_.rows.size()));
    const QBrush keyBrush = palette().brush(QPalette::Button);
    // Updates pause while items are replaced, so the grid repaints once.
    Lista->setUpdatesEnabled(false);
    Lista->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool filled = r < static_cast<int>(list_.rows.size());
        auto* key = new QTableWidgetItem(filled ? list_.rows[r].key : QString());
        key->setBackground(keyBrush);  // the key column is fixed, drawn as a heading
        // setItem deletes the item it replaces, so rebuilding every cell on each call does not
        // pile up old items.
        Lista->setItem(r, 0, key);
        Lista->setItem(r, 1, new QTableWidgetItem(filled ? list_.rows[r].description : QString()));
    }
    Lista->setUpdatesEnabled(true);
}

int TSDIAppForm::currentRow() const {
    const int row = Lista->currentRow();
    // With no current cell this gives 0, the first row, which showList always provides.
    return row < 0 ? 0 : row;
}

void TSDIAppForm::selectRow(int row) {
    // setCurrentCell moves the current cell and selectRow highlights the whole row, the only
    // selection that SingleSelection with SelectRows allows.
    Lista->setCurrentCell(row, 0);
    Lista->selectRow(row);
}
