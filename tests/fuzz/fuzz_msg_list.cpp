// libFuzzer target for the message index loader. The input is MSGLIST.TXT of a message folder that
// holds a fixed set of message files (sizes 0 to 127 bytes, names in any letter case, two files
// for one number, a directory named like a message, files beside the folder). Checks: every row
// kept has a number 001..127 with exactly one file in the folder, the size of that file and a
// description the index can hold; every other piece of the index is reported; the report has one
// line per problem; the folder's files are untouched; and the list saved and loaded again gives
// the same title and rows with no problem at all.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "msgfolder/msg_list_load.h"
#include "platform/text_file.h"

using namespace msgfolder;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

struct Folder {
    QString root;
    QString folder;
    QString index;
    QStringList files;  // the folder's entries before any load
};

void writeFile(const QString& path, qsizetype size) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'w'));
}

QStringList folderEntries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QString::fromLatin1(kMsgListName));
    names.removeAll(QString::fromLatin1(kErrorLogName));
    return names;
}

const Folder& folder() {
    static const Folder f = [] {
        // Memory-backed when there is such a place: the loads rewrite two files each run.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "kv4720-fuzz-msglist-XXXXXX").string();
        check(::mkdtemp(tmpl.data()) != nullptr);
        Folder out;
        out.root = QString::fromStdString(tmpl);
        out.folder = out.root + "/MSGTELK";
        out.index = out.folder + "/MSGLIST.TXT";
        check(QDir().mkpath(out.folder));
        for (int n = 1; n <= 127; n += 9)
            writeFile(out.folder + "/" + messageFileName(n), n);
        writeFile(out.folder + "/002.wav", 0);
        writeFile(out.folder + "/003.Wav", 3);
        writeFile(out.folder + "/004.WAV", 4);
        writeFile(out.folder + "/004.wav", 5);
        check(QDir().mkpath(out.folder + "/005.wav"));
        writeFile(out.folder + "/000.WAV", 1);
        writeFile(out.folder + "/999.WAV", 1);
        writeFile(out.root + "/006.WAV", 6);
        writeFile(out.root + "/x.wav", 6);
        out.files = folderEntries(out.folder);
        std::atexit([] { QDir(folder().root).removeRecursively(); });
        return out;
    }();
    return f;
}

void writeIndex(const QString& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0);
    check(::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);
}

constexpr kv::SystemTime kStarted{2026, 12, 7, 14, 5, 9, 0, 1};
constexpr std::uint32_t kUntouched = 0xA5A5A5A5u;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder& f = folder();
    writeIndex(f.index, data, size);
    const std::optional<MessageFolder> files = MessageFolder::scan(f.folder);
    check(files.has_value());

    MsgFileSizes sizes;
    sizes.fill(kUntouched);
    const LoadResult first = loadMsgList(f.folder, f.index, sizes, kStarted);
    check(first.read.ok && first.log.ok);

    // Every row kept stands for one file of the folder, measured.
    std::array<bool, kLastMessage + 1> kept{};
    for (const MsgRow& row : first.list.rows) {
        const int n = messageNumber(row.key);
        check(n >= kFirstMessage && n <= kLastMessage && row.key == messageKey(n));
        check(files->files(n).size() == 1);
        check(sizes[n] == static_cast<std::uint32_t>(files->files(n).front().size));
        check(!row.description.isEmpty() && row.description.size() <= kMaxDescriptionLength);
        check(!row.description.contains(u'|') && !row.description.contains(u'\n'));
        kept[n] = true;
    }
    for (int n = 0; n <= kLastMessage; ++n)
        check(kept[n] || sizes[n] == kUntouched);
    check(first.list.title.size() <= kMaxTitleLength && !first.list.title.contains(u'\n'));

    // Every piece is the title, a comment, a row kept or a row reported as discarded, and the
    // report numbers rows in reading order within the lines read.
    const QString text = kv::decodeText(QByteArrayView(data, size));
    std::size_t rowPieces = 0;
    for (const ListPiece& piece : listPieces(text))
        rowPieces += !piece.text.startsWith(u';');
    std::size_t discarded = 0;
    int lastRow = 0;
    for (const MsgProblem& p : first.problems) {
        check(p.code >= kInvalidName && p.code <= kSeveralFiles && p.code != kEndOfLog);
        discarded += p.code == kInvalidName || p.code == kFileNotFound || p.code == kSeveralFiles;
        check(p.row >= lastRow && p.row <= text.count(u'\n'));
        lastRow = p.row;
    }
    check(first.list.rows.size() + discarded == rowPieces);
    const std::optional<QStringList> log =
        kv::readTextLines(f.folder + "/" + kErrorLogName, 1 << 20);
    check(log && log->size() == static_cast<qsizetype>(first.problems.size()) + 2 &&
          log->back() == QLatin1String("End of log"));
    check(folderEntries(f.folder) == f.files);

    // Saved and loaded again: the same list, and nothing left to correct.
    check(saveMsgList(f.index, first.list, sizes).ok);
    MsgFileSizes again;
    again.fill(kUntouched);
    const LoadResult second = loadMsgList(f.folder, f.index, again, kStarted);
    check(second.read.ok && second.problems.empty() && second.titleSeen);
    check(second.list.title == first.list.title);
    check(second.list.rows.size() == first.list.rows.size());
    for (std::size_t i = 0; i < first.list.rows.size(); ++i) {
        const MsgRow& row = first.list.rows[i];
        check(second.list.rows[i].key == row.key);
        // Rows of one number are saved with the description of the first of them.
        check(second.list.rows[i].description ==
              first.list.rows[findKey(first.list, row.key)].description);
        check(again[messageNumber(row.key)] == sizes[messageNumber(row.key)]);
    }
    return 0;
}
