/*
 * Keeps the five name arrays, starts them from generated defaults, and moves names between the
 * arrays, their list files and the registered view. Each loader reads its file through readList,
 * writes the file from the array when it is missing, and then passes every entry to the view if
 * one is set. Writers turn each entry into one line with no line breaks and hand the list to
 * kv::writeTextLines. Unit names are written by going through unitCaption and back through
 * unitNameFromCaption.
 */
#include "data/name_lists.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <span>

#include "platform/core/text_file.h"

namespace {

// Calls name with each index from 0 to N-1, so the start values and resetNamesToDefaults produce
// the same texts.
template <std::size_t N>
std::array<QString, N> defaultNames(QString (*name)(int)) {
    std::array<QString, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = name(int(i));
    return names;
}

}  // namespace

std::array<QString, kUnitNameCount> UnitNames = defaultNames<kUnitNameCount>(defaultUnitName);
std::array<QString, kZoneNameCount> ZoneNames = defaultNames<kZoneNameCount>(defaultZoneName);
std::array<QString, kOutputNameCount> OutputNames =
    defaultNames<kOutputNameCount>(defaultOutputName);
std::array<QString, kInputNameCount> InputNames = defaultNames<kInputNameCount>(defaultInputName);
std::array<QString, kMusicNameCount> MusicNames = defaultNames<kMusicNameCount>(defaultMusicName);

namespace {

// This stays null until setNameListView is called; while it is null, the loaders update only the
// arrays.
NameListView* g_nameView = nullptr;

// Reads the lines of a list file into names, line i into entry i, each cut at the capacity.
// False when the file is missing; it is then written from names instead.
bool readList(const char* fileName, std::span<QString> names) {
    const QString path = QString::fromLatin1(fileName);
    if (!QFileInfo::exists(path))
        return false;
    const auto lines = kv::readTextLines(path, kNameFileReadLimit);
    if (!lines)
        return true;  // there but unreadable: keep the names and leave the file alone
    const qsizetype count = std::min<qsizetype>(lines->size(), qsizetype(names.size()));
    for (qsizetype i = 0; i < count; ++i)
        names[i] = lines->at(i).left(kNameFileCapacity);
    return true;
}

// A line break inside a name would shift every later entry of the file by a line.
QString asLine(const QString& name) {
    // Everything from the first CR or LF onward is dropped, so "ab\ncd" is written as "ab".
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'\r' || name[i] == u'\n')
            return name.left(i);
    }
    return name;
}

kv::FileResult writeList(const char* fileName, std::span<const QString> names) {
    QStringList lines;
    lines.reserve(qsizetype(names.size()));
    for (const QString& name : names)
        lines.append(asLine(name));
    return kv::writeTextLines(QString::fromLatin1(fileName), lines);
}

}  // namespace

QString defaultUnitName(int) {
    return QStringLiteral("Unit");
}
QString defaultZoneName(int index) {
    return QStringLiteral("Zone ") + QString::number(index + 1);
}
QString defaultOutputName(int index) {
    return QStringLiteral("Out ") + QString::number(index + 1);
}
QString defaultInputName(int index) {
    return QStringLiteral("In ") + QString::number(index + 1);
}

QString defaultMusicName(int index) {
    static const char* const kNames[kMusicNameCount] = {"TAPE", "CD", "TUNER", "AUX",
                                                        "Remote input"};
    // An index outside 0 to 4 gives an empty name.
    return index >= 0 && index < kMusicNameCount ? QString::fromLatin1(kNames[index]) : QString();
}

void resetNamesToDefaults() {
    UnitNames = defaultNames<kUnitNameCount>(defaultUnitName);
    ZoneNames = defaultNames<kZoneNameCount>(defaultZoneName);
    OutputNames = defaultNames<kOutputNameCount>(defaultOutputName);
    InputNames = defaultNames<kInputNameCount>(defaultInputName);
    MusicNames = defaultNames<kMusicNameCount>(defaultMusicName);
}

QString unitCaption(int index) {
    // An index out of range still gets a caption, with an empty name part: index 20 gives " (21)".
    const QString name = index >= 0 && index < kUnitNameCount ? UnitNames[index] : QString();
    return name + QStringLiteral(" (") + QString::number(index + 1) + u')';
}

QString unitNameFromCaption(const QString& caption) {
    // Cutting at the last blank keeps blanks inside the name: "Main desk (3)" gives "Main desk".
    // Trailing blanks are trimmed: "Desk  (3)" gives "Desk". An empty name gives " (1)", so end is
    // 0 and the result is empty.
    qsizetype end = caption.lastIndexOf(u' ');
    if (end < 0)
        return QString();
    while (end > 0 && caption[end - 1] == u' ')
        --end;
    return caption.left(end);
}

void setNameListView(NameListView* view) {
    g_nameView = view;
}
NameListView* nameListView() {
    return g_nameView;
}

void loadUnitNames() {
    if (!readList(kUnitNamesFileName, UnitNames))
        saveUnitNames();
    if (!g_nameView)
        return;
    // The view receives captions, not bare names, so each unit label shows its address as well.
    for (int i = 0; i < kUnitNameCount; ++i)
        g_nameView->setUnitCaption(i, unitCaption(i));
}

void loadZoneNames() {
    if (!readList(kZoneNamesFileName, ZoneNames))
        saveZoneNames();
    if (!g_nameView)
        return;
    for (int i = 0; i < kZoneNameCount; ++i)
        g_nameView->setZoneHint(i, ZoneNames[i]);
}

void loadOutputNames() {
    if (!readList(kOutputNamesFileName, OutputNames))
        saveOutputNames();
    if (!g_nameView)
        return;
    for (int i = 0; i < kOutputNameCount; ++i)
        g_nameView->setOutputHint(i, OutputNames[i]);
}

void loadInputNames() {
    if (!readList(kInputNamesFileName, InputNames))
        saveInputNames();
    if (!g_nameView)
        return;
    for (int i = 0; i < kInputNameCount; ++i)
        g_nameView->setInputHint(i, InputNames[i]);
}

void loadMusicNames() {
    if (!readList(kMusicNamesFileName, MusicNames))
        saveMusicNames();
    // All five music names go to the view in a single call, which also rebuilds the source list.
    if (g_nameView)
        g_nameView->setMusicNames(MusicNames);
}

kv::FileResult saveUnitNames() {
    std::array<QString, kUnitNameCount> names;
    // Because of the round trip through the caption, a unit name that ends in blanks is written
    // without them.
    for (int i = 0; i < kUnitNameCount; ++i)
        names[i] = unitNameFromCaption(unitCaption(i));
    return writeList(kUnitNamesFileName, names);
}

kv::FileResult saveZoneNames() {
    return writeList(kZoneNamesFileName, ZoneNames);
}
kv::FileResult saveOutputNames() {
    return writeList(kOutputNamesFileName, OutputNames);
}
kv::FileResult saveInputNames() {
    return writeList(kInputNamesFileName, InputNames);
}
kv::FileResult saveMusicNames() {
    return writeList(kMusicNamesFileName, MusicNames);
}
