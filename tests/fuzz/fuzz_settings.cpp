// libFuzzer target for the settings file reader. The first byte of an input chooses the language
// list beside it (none, an empty one, three names, twelve names); the rest is KV4720.ini.
// Checks: every value read is a token of the file (cut to its capacity) or what the language
// list gives; the file read is left as it was; the help file and the menu marks follow the help
// value; saved and read again the values stay (an empty one comes back as "(null)", Lingua as
// "0" without a list), and from then on saving and reading change nothing.
#include <QSet>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/dati.h"
#include "data/settings.h"
#include "fuzz_support.h"
#include "platform/core/text_file.h"

using fuzz::check;

namespace {

class RecordingView : public HelpLanguageView {
  public:
    void setHelpFile(const QString& path) override { helpFile = path; }
    void setHelpLanguageChecks(bool italiano, bool english) override {
        italianoChecked = italiano;
        englishChecked = english;
    }
    QString helpFile;
    bool italianoChecked = false;
    bool englishChecked = false;
};

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The runs of non-blank characters of the text as the reader sees it, each cut to the capacity,
// and what follows a run's leading "=".
QSet<QString> tokensOf(const QString& text) {
    QSet<QString> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            tokens.insert(text.mid(start, std::min<qsizetype>(i - start, kSettingsTokenCapacity)));
        // A value may follow its "=" with no blank between.
        if (i > start + 1 && text[start] == u'=')
            tokens.insert(
                text.mid(start + 1, std::min<qsizetype>(i - start - 1, kSettingsTokenCapacity)));
    }
    return tokens;
}

struct Values {
    QString language;
    QString mapFile;
    QString help;
    bool operator==(const Values&) const = default;
};

Values current() {
    return {Language, MapFileValue, HelpLanguage};
}

QString nullIfEmpty(const QString& v) {
    return v.isEmpty() ? QStringLiteral("(null)") : v;
}

const char* const kLists[] = {
    nullptr,
    "",
    "English\r\nItaliano Deutsch\r\n",
    "a1 a2 a3 a4 a5\r\na6 a7 a8 a9 a10\r\na11 a12\r\n",
};

RecordingView& view() {
    static RecordingView v;
    return v;
}

void checkHelpShown() {
    const bool italiano = HelpLanguage == u"italiano";
    check(view().helpFile == helpFileFor(HelpLanguage));
    check(view().italianoChecked == italiano && view().englishChecked == !italiano);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const fuzz::InPrivateFolder inFolder;
    setHelpLanguageView(&view());
    static const bool made = [] {
        std::filesystem::create_directory("Language");
        return true;
    }();
    (void)made;

    const char* list = kLists[data[0] % 4];
    std::error_code ignored;
    if (list == nullptr)
        std::filesystem::remove(kLanguageListFileName, ignored);
    else
        fuzz::writeFile(kLanguageListFileName, reinterpret_cast<const std::uint8_t*>(list),
                        std::strlen(list));
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    fuzz::writeFile(kSettingsFileName, file, fileSize);

    // The values a fresh start holds.
    HelpLanguage = QStringLiteral("italiano");
    Language.clear();
    MapFileValue.clear();
    LanguageList.fill(QString());
    view() = RecordingView();

    loadSettings();
    const Values first = current();
    const int listed = list == nullptr ? 0 : loadLanguageList();
    const QSet<QString> tokens =
        tokensOf(kv::decodeText(QByteArrayView(file, qsizetype(fileSize))));
    check(first.help == u"italiano" || tokens.contains(first.help));
    check(first.mapFile.isEmpty() || tokens.contains(first.mapFile));
    if (listed == 0)
        check(first.language.isEmpty() || first.language == u"0");
    else
        check(first.language.isEmpty() || first.language == LanguageList[0] ||
              tokens.contains(first.language));
    check(fuzz::readFile(kSettingsFileName) == std::vector<std::uint8_t>(file, file + fileSize));
    checkHelpShown();

    // Saved and read back from the values of a fresh start.
    check(saveSettings().ok);
    HelpLanguage = QStringLiteral("italiano");
    Language.clear();
    MapFileValue.clear();
    loadSettings();
    const Values second = current();
    check(second.help == first.help);
    check(second.mapFile == nullIfEmpty(first.mapFile));
    check(second.language == (listed == 0 ? QStringLiteral("0") : nullIfEmpty(first.language)));
    checkHelpShown();

    // A fixed point from here on: the same file, the same values.
    check(saveSettings().ok);
    const std::vector<std::uint8_t> saved = fuzz::readFile(kSettingsFileName);
    loadSettings();
    check(current() == second);
    check(saveSettings().ok);
    check(fuzz::readFile(kSettingsFileName) == saved);
    return 0;
}
