// The settings file KV4720.ini, the language list Language/Lingue.txt and the help language.
//
// KV4720.ini holds three lines: "Lingua = <Language>", "mapfile = <MapFileValue>" and
// "help = <HelpLanguage>" (the globals of data/dati.h). Reading works on blank-separated tokens in
// the shape "key = value"; writing always produces exactly those three lines.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/atomic_file.h"

inline constexpr char kSettingsFileName[] = "KV4720.ini";
inline constexpr char kLanguageListFileName[] = "Language/Lingue.txt";
inline constexpr char kItalianHelpFile[] = "./help/kv4720_ita.chm";
inline constexpr char kEnglishHelpFile[] = "./help/kv4720_eng.chm";

// A key, a value or a language name holds at most this many characters; longer runs are cut.
constexpr int kSettingsTokenCapacity = 51;
// The language list keeps at most this many names (the size of LanguageList).
constexpr int kLanguageListCapacity = 10;
// The most of KV4720.ini and of the language list that is read, far more than either holds; what
// lies beyond is not read.
constexpr qsizetype kSettingsReadLimit = 64 * 1024;

// What the main window shows of the help language: its help file and the check marks of the menu
// items "&italiano" (italiano1) and "&english" (english1). The main window implements it.
class HelpLanguageView {
  public:
    virtual ~HelpLanguageView() = default;
    virtual void setHelpFile(const QString& path) = 0;
    virtual void setHelpLanguageChecks(bool italianoChecked, bool englishChecked) = 0;
};

// The view that applyHelpLanguage updates; nullptr (the start value) updates nothing.
void setHelpLanguageView(HelpLanguageView* view);
HelpLanguageView* helpLanguageView();

// The help file for a help language: the Italian one for exactly "italiano", else the English one.
QString helpFileFor(const QString& helpLanguage);
// The help file of the current HelpLanguage (the editor and the message folder compiler use it
// each time they are shown).
QString currentHelpFile();

// Reads Language/Lingue.txt into LanguageList from the first entry on, at most 10 names, and
// returns how many were read. A missing or unreadable file returns 0 and changes nothing.
int loadLanguageList();

// Reads the language list and KV4720.ini, creates KV4720.ini from the current values when it is
// missing, and applies the help language. Shows no message.
void loadSettings();

// The three lines of KV4720.ini for these values; an empty value is written as "(null)".
QStringList settingsLines(const QString& language, const QString& mapFile,
                          const QString& helpLanguage);

// Writes KV4720.ini whole (atomically) from Language, MapFileValue and HelpLanguage; an empty value
// is written as "(null)". A failure holds the errno and its text; the old file then stays. Shows
// nothing: the caller tells the user.
kv::FileResult saveSettings();

// Sets the view's help file and menu check marks from HelpLanguage.
void applyHelpLanguage();
