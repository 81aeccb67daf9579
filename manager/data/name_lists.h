// The names of a master's units, zones, digital outputs, digital inputs and music sources, and
// their five list files in the working folder (one name per line, entries in index order).
//
// The arrays below are the names the main window shows: it fills its labels, hints and the music
// source list from them through NameListView, changes an entry on a rename, and then calls the
// matching writer. Reports and the editor read the names from here.
#pragma once

#include <QString>
#include <array>

#include "platform/core/atomic_file.h"

constexpr int kUnitNameCount = 16;
constexpr int kZoneNameCount = 36;
constexpr int kOutputNameCount = 36;
constexpr int kInputNameCount = 36;
constexpr int kMusicNameCount = 5;

// A name read from a list file keeps at most this many characters; the rest of its line is skipped.
constexpr int kNameFileCapacity = 48;
// The most of a list file that is read, far more than 36 names take; what lies beyond is not read.
constexpr qsizetype kNameFileReadLimit = 64 * 1024;

inline constexpr char kUnitNamesFileName[] = "unit.txt";
inline constexpr char kZoneNamesFileName[] = "zone.txt";
inline constexpr char kOutputNamesFileName[] = "uscite.txt";
inline constexpr char kInputNamesFileName[] = "input.txt";
inline constexpr char kMusicNamesFileName[] = "musica.txt";

// Entry i: unit address i + 1; zone (i mod 6) + 1 of slave i div 6; output or input line
// (i mod 6) + 1 of the I/O card at unit address (i div 6) + 1; music source i + 1.
extern std::array<QString, kUnitNameCount> UnitNames;
extern std::array<QString, kZoneNameCount> ZoneNames;
extern std::array<QString, kOutputNameCount> OutputNames;
extern std::array<QString, kInputNameCount> InputNames;
extern std::array<QString, kMusicNameCount> MusicNames;

// The texts the panels show before any list is read: "Unit", "Zone n", "Out n", "In n" (n from 1),
// and "TAPE", "CD", "TUNER", "AUX", "Remote input".
QString defaultUnitName(int index);
QString defaultZoneName(int index);
QString defaultOutputName(int index);
QString defaultInputName(int index);
QString defaultMusicName(int index);
// Puts every default back into the five arrays (the state at program start).
void resetNamesToDefaults();

// The caption of unit entry i: its name + " (" + (i + 1) + ")".
QString unitCaption(int index);
// The name part of a unit caption: the text before its last blank, without the blanks that end
// it; empty when the caption holds no blank or only blanks before the last one.
QString unitNameFromCaption(const QString& caption);

// How the main window receives the names. Each loader passes every entry of its list, so the
// window shows exactly what the arrays hold.
class NameListView {
  public:
    virtual ~NameListView() = default;
    // caption = unitCaption(index)
    virtual void setUnitCaption(int index, const QString& caption) = 0;
    virtual void setZoneHint(int index, const QString& name) = 0;
    virtual void setOutputHint(int index, const QString& name) = 0;
    virtual void setInputHint(int index, const QString& name) = 0;
    // The captions of the five music source labels and, in this order, the items of the music
    // source list (its old items are dropped first).
    virtual void setMusicNames(const std::array<QString, kMusicNameCount>& names) = 0;
};

// The view the loaders fill; nullptr (the start value) fills nothing.
void setNameListView(NameListView* view);
NameListView* nameListView();

// Loaders: read the list file into the array, line i into entry i; a file with fewer lines leaves
// the remaining entries as they are; a missing file is written from the array instead. Then the
// view gets every entry. Shows no message.
void loadUnitNames();
void loadZoneNames();
void loadOutputNames();
void loadInputNames();
void loadMusicNames();

// Writers: write the list file whole (atomically), one line per entry, an empty name as an empty
// line; unit entries are written as the name part of their caption. A failure holds the errno
// and its text; the old file then stays. They show nothing: the caller tells the user.
kv::FileResult saveUnitNames();
kv::FileResult saveZoneNames();
kv::FileResult saveOutputNames();
kv::FileResult saveInputNames();
kv::FileResult saveMusicNames();
