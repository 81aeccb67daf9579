// libFuzzer target for the language list reader. The input is Language/Lingue.txt; an empty input
// stands for no file. Checks: the count is that of the file's blank-separated names, at most
// 10; entry i is name i cut to 51 characters; the entries past the count keep what they held.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "data/dati.h"
#include "data/settings.h"
#include "fuzz_support.h"
#include "platform/core/text_file.h"

using fuzz::check;

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringList namesOf(const QString& text) {
    QStringList names;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            names.append(text.mid(start, std::min<qsizetype>(i - start, kSettingsTokenCapacity)));
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InPrivateFolder inFolder;
    static const bool made = [] {
        std::filesystem::create_directory("Language");
        return true;
    }();
    (void)made;
    std::error_code ignored;
    std::filesystem::remove(kLanguageListFileName, ignored);
    if (size > 0)
        fuzz::writeFile(kLanguageListFileName, data, size);

    // Longer than any name read, so never one of them.
    const QString held(kSettingsTokenCapacity + 9, u'#');
    LanguageList.fill(held);
    const int count = loadLanguageList();

    const QStringList names = namesOf(kv::decodeText(QByteArrayView(data, qsizetype(size))));
    check(count == std::min<qsizetype>(names.size(), kLanguageListCapacity));
    for (int i = 0; i < kLanguageListCapacity; ++i)
        check(LanguageList[std::size_t(i)] == (i < count ? names[i] : held));
    return 0;
}
