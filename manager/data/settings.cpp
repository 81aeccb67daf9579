#include "data/settings.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "data/dati.h"
#include "platform/core/text_file.h"

namespace {

HelpLanguageView* g_helpView = nullptr;

bool isBlank(QChar c) {
    // The white space of the C library's formatted input.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Walks a text the way formatted input does: white space skipped, tokens are runs of anything
// else. A token keeps at most kSettingsTokenCapacity characters; the rest of its run is skipped,
// never stored.
class TokenScanner {
  public:
    explicit TokenScanner(QString text) : text_(std::move(text)) {}

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }

    // Skips white space, then reads one token; false at the end of the text.
    bool token(QString& out) {
        skipBlanks();
        if (atEnd())
            return false;
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_]))
            ++pos_;
        out = text_.mid(start, std::min<qsizetype>(pos_ - start, kSettingsTokenCapacity));
        return true;
    }

    // Takes the character c when it comes next.
    bool literal(QChar c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

  private:
    QString text_;
    qsizetype pos_ = 0;
};

QString valueOrNull(const QString& value) {
    return value.isEmpty() ? QStringLiteral("(null)") : value;
}

}  // namespace

void setHelpLanguageView(HelpLanguageView* view) {
    g_helpView = view;
}
HelpLanguageView* helpLanguageView() {
    return g_helpView;
}

QString helpFileFor(const QString& helpLanguage) {
    return QString::fromLatin1(helpLanguage == u"italiano" ? kItalianHelpFile : kEnglishHelpFile);
}

QString currentHelpFile() {
    return helpFileFor(HelpLanguage);
}

int loadLanguageList() {
    const auto lines =
        kv::readTextLines(QString::fromLatin1(kLanguageListFileName), kSettingsReadLimit);
    if (!lines)
        return 0;
    TokenScanner scanner(lines->join(u'\n'));
    int count = 0;
    QString name;
    while (count < kLanguageListCapacity && scanner.token(name))
        LanguageList[count++] = name;
    return count;
}

void loadSettings() {
    const int languageCount = loadLanguageList();
    const QString fileName = QString::fromLatin1(kSettingsFileName);
    if (!QFileInfo::exists(fileName)) {
        saveSettings();
        applyHelpLanguage();
        return;
    }
    // A file that is there but cannot be read keeps the current values and is not overwritten.
    if (const auto lines = kv::readTextLines(fileName, kSettingsReadLimit)) {
        TokenScanner scanner(lines->join(u'\n'));
        QString key;
        QString value;
        // Each entry: key, white space, "=", optional white space, value. An entry that breaks off
        // is dropped whole (no value of an earlier entry is reused); scanning goes on from where
        // it broke off.
        while (scanner.token(key)) {
            scanner.skipBlanks();
            if (!scanner.literal(u'='))
                continue;
            if (!scanner.token(value))
                break;
            if (key == u"Lingua") {
                if (languageCount > 0) {
                    Language = LanguageList[0];
                    if (!value.isEmpty())
                        Language = value;
                } else {
                    Language = QStringLiteral("0");
                }
            } else if (key == u"mapfile") {
                MapFileValue = value;
            } else if (key == u"help") {
                HelpLanguage = value;
            }
        }
    }
    applyHelpLanguage();
}

QStringList settingsLines(const QString& language, const QString& mapFile,
                          const QString& helpLanguage) {
    return {
        QStringLiteral("Lingua = ") + valueOrNull(language),
        QStringLiteral("mapfile = ") + valueOrNull(mapFile),
        QStringLiteral("help = ") + valueOrNull(helpLanguage),
    };
}

kv::FileResult saveSettings() {
    return kv::writeTextLines(QString::fromLatin1(kSettingsFileName),
                              settingsLines(Language, MapFileValue, HelpLanguage));
}

void applyHelpLanguage() {
    if (!g_helpView)
        return;
    const bool italiano = HelpLanguage == u"italiano";
    g_helpView->setHelpFile(helpFileFor(HelpLanguage));
    g_helpView->setHelpLanguageChecks(italiano, !italiano);
}
