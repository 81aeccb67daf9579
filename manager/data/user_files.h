// Start-up load of the manager's user files, run once by the main window's constructor after its
// panels are built.
#pragma once

// Reads, in this order: the language list and the settings file (creating it when missing) and
// applies the help language; then the unit, zone, output, input and music name lists, writing a
// missing list from the current names. The main window registers itself first as the view of
// the help language and of the names (setHelpLanguageView, setNameListView), and clears both
// when it goes.
void loadUserFiles();
