// The windows' globals put back to the program's start: a fixture calls this between tests.
#include "editor/config.h"
#include "mainwindow/about_box.h"
#include "mainwindow/form1.h"
#include "msgfolder/sdimain.h"

void resetMainWindowState() {
    Form1 = nullptr;
    AboutBoxMain = nullptr;
    StartDir.clear();
    EditFlags = {};
    resetEditorState();
    resetMsgFolderState();
}
