// TForm2: the five check-report buttons. Their lists go into the report window, which comes with
// the reports; until then the buttons show nothing.
#include "editor/config.h"

void TForm2::Button3Click(QObject*) {}
void TForm2::Button4Click(QObject*) {}
void TForm2::Button5Click(QObject*) {}
void TForm2::Button6Click(QObject*) {}
void TForm2::Button7Click(QObject*) {}
