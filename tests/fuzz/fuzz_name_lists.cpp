// libFuzzer target for the name-list loaders. The input is written as each of the five list files
// and the five loaders read them. Checks: entry i is line i of the file (its CR dropped, cut to
// 48 characters, the text ending at a Ctrl-Z) and the entries past the last line keep their
// names; the window gets every entry; the files read are left as they were; the lists saved and
// read again give the same names (a unit name loses the blanks that end it, as its caption is
// cut there), and a second save writes the same bytes.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/name_lists.h"
#include "fuzz_support.h"
#include "platform/core/text_file.h"

using fuzz::check;

namespace {

class RecordingView : public NameListView {
  public:
    void setUnitCaption(int index, const QString& caption) override {
        units.at(std::size_t(index)) = caption;
    }
    void setZoneHint(int index, const QString& name) override {
        zones.at(std::size_t(index)) = name;
    }
    void setOutputHint(int index, const QString& name) override {
        outputs.at(std::size_t(index)) = name;
    }
    void setInputHint(int index, const QString& name) override {
        inputs.at(std::size_t(index)) = name;
    }
    void setMusicNames(const std::array<QString, kMusicNameCount>& names) override {
        music = names;
    }
    std::array<QString, kUnitNameCount> units;
    std::array<QString, kZoneNameCount> zones;
    std::array<QString, kOutputNameCount> outputs;
    std::array<QString, kInputNameCount> inputs;
    std::array<QString, kMusicNameCount> music;
};

// The lines of a list file read straight from its bytes: every CR dropped, split at LF, ended by
// a Ctrl-Z, no empty line after a final LF.
std::vector<QString> linesOf(std::span<const std::uint8_t> bytes) {
    std::vector<QString> lines;
    QByteArray line;
    bool open = false;
    for (const std::uint8_t b : bytes) {
        if (b == 0x1A)
            break;
        if (b == '\n') {
            lines.push_back(kv::fromCp1252(line));
            line.clear();
            open = false;
        } else if (b != '\r') {
            line.append(char(b));
            open = true;
        }
    }
    if (open)
        lines.push_back(kv::fromCp1252(line));
    return lines;
}

template <std::size_t N>
void checkRead(const std::array<QString, N>& names, const std::array<QString, N>& before,
               const std::vector<QString>& lines) {
    for (std::size_t i = 0; i < N; ++i)
        check(names[i] == (i < lines.size() ? lines[i].left(kNameFileCapacity) : before[i]));
}

QString withoutEndBlanks(QString name) {
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

const char* const kFiles[] = {kUnitNamesFileName, kZoneNamesFileName, kOutputNamesFileName,
                              kInputNamesFileName, kMusicNamesFileName};

void loadAll() {
    loadUnitNames();
    loadZoneNames();
    loadOutputNames();
    loadInputNames();
    loadMusicNames();
}

void saveAll() {
    check(saveUnitNames().ok);
    check(saveZoneNames().ok);
    check(saveOutputNames().ok);
    check(saveInputNames().ok);
    check(saveMusicNames().ok);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InPrivateFolder inFolder;
    static RecordingView view;
    setNameListView(&view);
    for (const char* name : kFiles)
        fuzz::writeFile(name, data, size);

    resetNamesToDefaults();
    const auto units = UnitNames;
    const auto zones = ZoneNames;
    const auto outputs = OutputNames;
    const auto inputs = InputNames;
    const auto music = MusicNames;
    view = RecordingView();
    loadAll();

    const std::vector<QString> lines = linesOf(std::span(data, size));
    checkRead(UnitNames, units, lines);
    checkRead(ZoneNames, zones, lines);
    checkRead(OutputNames, outputs, lines);
    checkRead(InputNames, inputs, lines);
    checkRead(MusicNames, music, lines);
    for (int i = 0; i < kUnitNameCount; ++i)
        check(view.units[std::size_t(i)] == unitCaption(i));
    check(view.zones == ZoneNames && view.outputs == OutputNames && view.inputs == InputNames &&
          view.music == MusicNames);
    for (const char* name : kFiles)
        check(fuzz::readFile(name) == std::vector<std::uint8_t>(data, data + size));

    // Saved, then read into the start names again.
    const auto readUnits = UnitNames;
    const auto readZones = ZoneNames;
    const auto readOutputs = OutputNames;
    const auto readInputs = InputNames;
    const auto readMusic = MusicNames;
    saveAll();
    std::vector<std::vector<std::uint8_t>> saved;
    for (const char* name : kFiles)
        saved.push_back(fuzz::readFile(name));
    resetNamesToDefaults();
    loadAll();
    for (std::size_t i = 0; i < kUnitNameCount; ++i)
        check(UnitNames[i] == withoutEndBlanks(readUnits[i]));
    check(ZoneNames == readZones && OutputNames == readOutputs && InputNames == readInputs &&
          MusicNames == readMusic);

    saveAll();
    for (std::size_t f = 0; f < std::size(kFiles); ++f)
        check(fuzz::readFile(kFiles[f]) == saved[f]);
    return 0;
}
