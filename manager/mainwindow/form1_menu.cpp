// TForm1: the menu tree and its handlers.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "data/dati.h"
#include "data/settings.h"
#include "mainwindow/form1.h"
#include "mainwindow/window_geometry.h"
#include "msgfolder/sdimain.h"

namespace {

QAction* addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    return item;
}

// The submenu's own action is named after it with "Item" appended, as in "Message1Item".
QMenu* addSubmenu(QWidget* parent, const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromUtf8(caption), parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + "Item");
    return menu;
}

}  // namespace

void TForm1::createMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    // A non-native menu bar keeps the menu inside the window on every platform.
    MainMenu1->setNativeMenuBar(false);

    Message1 = addSubmenu(this, "Message1", "&Message");
    Open2 = addItem(Message1, "Open2", "&Open");
    MainMenu1->addMenu(Message1);

    Config1 = addSubmenu(this, "Config1", "&Config");
    Edit2 = addItem(Config1, "Edit2", "&Edit");
    Edit1 = addItem(Config1, "Edit1", "&Upload");
    Download1 = addItem(Config1, "Download1", "&Download");
    Save1 = addItem(Config1, "Save1", "&Save");
    Open1 = addItem(Config1, "Open1", "&Open");
    LoadDefault1 = addSubmenu(Config1, "LoadDefault1", "&Load Default");
    // Six items, "Master 0" to "Master 5". Their object names are "Master01" to "Master51";
    // address 2, for example, gives "Master21". The data holds the address, and all six share
    // Master01Click.
    for (int address = 0; address < 6; ++address) {
        const QString name = QStringLiteral("Master%1").arg(address) + QLatin1Char('1');
        QAction* item = LoadDefault1->addAction(QStringLiteral("Master %1").arg(address));
        item->setObjectName(name);
        item->setData(address);  // Tag
        MasterItems[address] = item;
    }
    Config1->addMenu(LoadDefault1);
    MainMenu1->addMenu(Config1);

    Report1 = addSubmenu(this, "Report1", "&Report");
    Status1 = addItem(Report1, "Status1", "&Status");
    Unitsconfiguration1 = addSubmenu(Report1, "Unitsconfiguration1", "&Configuration");
    Connectedunits1 = addItem(Unitsconfiguration1, "Connectedunits1", "Connected &units");
    ConnectedIOcard1 = addItem(Unitsconfiguration1, "ConnectedIOcard1", "Connected &IO card");
    imers1 = addItem(Unitsconfiguration1, "imers1", "Configured &Timers");
    Report1->addMenu(Unitsconfiguration1);
    MainMenu1->addMenu(Report1);

    Help1 = addSubmenu(this, "Help1", "&Help");
    Help2 = addItem(Help1, "Help2", "&Help");
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    Help2->setShortcutContext(Qt::WindowShortcut);
    Info1 = addItem(Help1, "Info1", "&Info");
    HelpLanguage1 = addSubmenu(Help1, "HelpLanguage1", "H&elp Language");
    italiano1 = addItem(HelpLanguage1, "italiano1", "&italiano");
    english1 = addItem(HelpLanguage1, "english1", "&english");
    // One choice of two: a mark beside the chosen item only, none beside the other.
    auto* helpLanguages = new QActionGroup(HelpLanguage1);
    helpLanguages->setExclusive(true);
    for (QAction* item : {italiano1, english1}) {
        item->setCheckable(true);
        helpLanguages->addAction(item);
    }
    // Italiano starts checked; setHelpLanguageChecks can change this later.
    italiano1->setChecked(true);
    Help1->addMenu(HelpLanguage1);
    MainMenu1->addMenu(Help1);

    // Exit is an action placed directly on the bar, not inside a menu.
    Exit1 = MainMenu1->addAction(QStringLiteral("&Exit"));
    Exit1->setObjectName("Exit1");
    // The shortcut must work while the menu bar is closed.
    addAction(Help2);

    // Every handler receives the triggering action as its sender.
    const auto bind = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    };
    bind(Open2, &TForm1::Open2Click);
    bind(Edit2, &TForm1::Edit2Click);
    bind(Edit1, &TForm1::Edit1Click);
    bind(Download1, &TForm1::Download1Click);
    bind(Save1, &TForm1::Save1Click);
    bind(Open1, &TForm1::Open1Click);
    for (QAction* item : MasterItems)
        bind(item, &TForm1::Master01Click);
    bind(Status1, &TForm1::Status1Click);
    bind(Connectedunits1, &TForm1::Connectedunits1Click);
    bind(ConnectedIOcard1, &TForm1::ConnectedIOcard1Click);
    bind(imers1, &TForm1::imers1Click);
    bind(Help2, &TForm1::Help2Click);
    bind(Info1, &TForm1::Info1Click);
    bind(italiano1, &TForm1::italiano1Click);
    bind(english1, &TForm1::english1Click);
    bind(Exit1, &TForm1::Exit1Click);
}

// Modal: its own event loop goes on serving the link's main-thread calls, so the live panels keep
// updating behind it.
void TForm1::Open2Click(QObject*) {
    if (SDIAppForm != nullptr)
        SDIAppForm->exec();
}

void TForm1::Help2Click(QObject*) {
    // Menu help uses its own kMenuHelpContext rather than a panel's help context.
    showHelp(kMenuHelpContext);
}

// Applies the language even when saving fails, and reports the save result only after applying it.
// english1Click follows the same order.
void TForm1::italiano1Click(QObject*) {
    HelpLanguage = QStringLiteral("italiano");
    const kv::FileResult saved = saveSettings();
    applyHelpLanguage();
    userFileWritten(kSettingsFileName, saved);
}

void TForm1::english1Click(QObject*) {
    HelpLanguage = QStringLiteral("english");
    const kv::FileResult saved = saveSettings();
    applyHelpLanguage();
    userFileWritten(kSettingsFileName, saved);
}

void TForm1::Exit1Click(QObject*) {
    close();
}

void TForm1::setHelpFile(const QString& path) {
    helpFile_ = path;
}

// The two actions are in an exclusive group, so passing true for both leaves only english checked.
void TForm1::setHelpLanguageChecks(bool italianoChecked, bool englishChecked) {
    italiano1->setChecked(italianoChecked);
    english1->setChecked(englishChecked);
}
