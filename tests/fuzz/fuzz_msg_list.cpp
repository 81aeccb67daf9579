// libFuzzer target for the message index loader. The input is MSGLIST.TXT of a message folder that
// holds a fixed set of message files (sizes 0 to 127 bytes, names in any letter case, two files
// for one number, a directory named like a message, files beside the folder) and, under message
// names, links (to a file beside the folder, dangling, to a device) and a FIFO. Checks: every row
// kept has a number 001..127 with exactly one regular file in the folder, the size of that file
// and a description the index can hold; every other piece of the index is reported; the report
// has one line per problem; the folder's files are untouched; and the list saved and loaded again
// gives the same title and rows with no problem at all.
//
// An input that starts with the four bytes FF 'K' 'V' and a plan byte puts something else under
// the index's or the report's name first (git holds no FIFO, so the folder is made here): bits
// 0-2 the index (0 the rest of the input, 1 a link to a file beside the folder holding it,
// 2 a dangling link, 3 a FIFO, 4 a link to a device, 5 a directory, 6 the rest padded past 1 MiB,
// 7 the rest padded to exactly 1 MiB), bits 3-5 error.log (0 nothing, 1 a link to a file beside
// the folder, 2 a dangling link, 3 a FIFO, 4 a link to a device, 5 a directory). An index that
// is no regular file, or too large, is refused and nothing is written; error.log is replaced
// whatever stood there (a directory cannot be), and nothing beside the folder ever changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "msgfolder/msg_list_load.h"
#include "platform/core/text_file.h"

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
    QString log;
    QString device;      // a character device for links to point to
    QStringList files;   // the folder's entries before any load
    QStringList beside;  // the entries beside the folder
};

void writeFile(const QString& path, qsizetype size) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'w'));
}

QStringList folderEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QString::fromLatin1(kMsgListName));
    names.removeAll(QString::fromLatin1(kErrorLogName));
    return names;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool makeLink(const QString& at, const QString& to) {
    return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
}

mode_t typeAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Message names that are no regular files; no row for them is ever kept.
constexpr int kSpecialMessages[] = {12, 13, 14, 15};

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
        out.log = out.folder + "/error.log";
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
        writeFile(out.root + "/victim", 7);
        writeFile(out.root + "/outside-index", 0);  // what a link under the index points to
        // A device of this run's own: a fault that wrote through a link must not reach the
        // system's devices (these runs may be root's). Without root, /dev/zero is out of reach.
        out.device = out.root + "/zero-device";
        if (::mknod(QFile::encodeName(out.device).constData(), S_IFCHR | 0666, ::makedev(1, 5)) !=
            0)
            out.device = ::geteuid() != 0 ? QStringLiteral("/dev/zero") : out.root + "/fifo";
        if (out.device.endsWith("/fifo"))
            check(::mkfifo(QFile::encodeName(out.device).constData(), 0644) == 0);
        check(makeLink(out.folder + "/012.WAV", out.root + "/x.wav"));
        check(makeLink(out.folder + "/013.wav", out.root + "/none.wav"));
        check(::mkfifo(QFile::encodeName(out.folder + "/014.wav").constData(), 0644) == 0);
        check(makeLink(out.folder + "/015.WAV", out.device));
        out.files = folderEntries(out.folder);
        out.beside = folderEntries(out.root);
        std::atexit([] { QDir(folder().root).removeRecursively(); });
        return out;
    }();
    return f;
}

void writeIndex(const QString& path, const std::uint8_t* data, std::size_t size, qint64 padTo = 0) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0);
    check(::write(fd, data, size) == static_cast<ssize_t>(size));
    if (padTo > 0)
        check(::ftruncate(fd, padTo) == 0);
    ::close(fd);
}

void removeName(const QString& path) {
    if (typeAt(path) == S_IFDIR)
        check(QDir(path).removeRecursively());
    else
        ::unlink(QFile::encodeName(path).constData());
}

// Puts kind k (see the top of the file) under `name`; false for a kind that writes no file.
void plant(const QString& name, int kind, const QString& outside) {
    removeName(name);
    const Folder& f = folder();
    switch (kind) {
        case 1:
            check(makeLink(name, outside));
            break;
        case 2:
            check(makeLink(name, f.root + "/none"));
            break;
        case 3:
            check(::mkfifo(QFile::encodeName(name).constData(), 0644) == 0);
            break;
        case 4:
            check(makeLink(name, f.device));
            break;
        case 5:
            check(QDir().mkpath(name + "/inside"));
            break;
        default:
            break;
    }
}

constexpr kv::SystemTime kStarted{2026, 12, 7, 14, 5, 9, 0, 1};
constexpr std::uint32_t kUntouched = 0xA5A5A5A5u;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder& f = folder();
    int indexKind = 0;
    int logKind = 0;
    if (size >= 4 && data[0] == 0xFF && data[1] == 'K' && data[2] == 'V') {
        indexKind = data[3] & 7;
        logKind = (data[3] >> 3) & 7;
        if (logKind > 5)
            logKind = 0;
        data += 4;
        size -= 4;
    }
    removeName(f.log);
    plant(f.log, logKind, f.root + "/victim");
    const mode_t logBefore = typeAt(f.log);
    if (indexKind == 0 || indexKind >= 6) {
        removeName(f.index);
        writeIndex(f.index, data, size,
                   indexKind == 6   ? kMaxMsgListSize + 1
                   : indexKind == 7 ? kMaxMsgListSize
                                    : 0);
    } else {
        writeIndex(f.root + "/outside-index", data, size);
        plant(f.index, indexKind, f.root + "/outside-index");
    }
    const mode_t indexBefore = typeAt(f.index);
    const QByteArray victim = bytesOf(f.root + "/victim");
    const QByteArray outsideIndex = bytesOf(f.root + "/outside-index");
    auto nothingChangedBeside = [&] {
        check(folderEntries(f.root) == f.beside);
        check(bytesOf(f.root + "/outside-index") == outsideIndex);
        check(bytesOf(f.root + "/victim") == victim);
        check(typeAt(f.device) != S_IFREG);
        check(folderEntries(f.folder) == f.files);
    };

    const std::optional<MessageFolder> files = MessageFolder::scan(f.folder);
    check(files.has_value());

    MsgFileSizes sizes;
    sizes.fill(kUntouched);
    const LoadResult first = loadMsgList(f.folder, f.index, sizes, kStarted);
    nothingChangedBeside();
    if (indexKind >= 1 && indexKind <= 6) {
        // No index: refused unread, and nothing written in its place or as its report.
        check(!first.read.ok && first.list.rows.empty() && first.problems.empty());
        check(first.indexTooLarge == (indexKind == 6));
        check((first.indexKind != kv::FileKind::Regular) == (indexKind != 6));
        check(typeAt(f.index) == indexBefore && typeAt(f.log) == logBefore);
        for (std::uint32_t s : sizes)
            check(s == kUntouched);
        return 0;
    }
    check(first.read.ok);
    if (logKind == 5) {
        // A directory cannot be replaced by the report; it is left as it was.
        check(!first.log.ok && typeAt(f.log) == S_IFDIR);
        return 0;
    }
    check(first.log.ok && typeAt(f.log) == S_IFREG);

    // Every row kept stands for one file of the folder, measured.
    std::array<bool, kLastMessage + 1> kept{};
    for (const MsgRow& row : first.list.rows) {
        const int n = messageNumber(row.key);
        check(n >= kFirstMessage && n <= kLastMessage && row.key == messageKey(n));
        check(files->files(n).size() == 1 && files->files(n).front().regular);
        check(sizes[n] == static_cast<std::uint32_t>(files->files(n).front().size));
        check(!row.description.isEmpty() && row.description.size() <= kMaxDescriptionLength);
        check(!row.description.contains(u'|') && !row.description.contains(u'\n'));
        kept[n] = true;
    }
    for (int n : kSpecialMessages)
        check(!kept[n]);
    for (int n = 0; n <= kLastMessage; ++n)
        check(kept[n] || sizes[n] == kUntouched);
    check(first.list.title.size() <= kMaxTitleLength && !first.list.title.contains(u'\n'));

    // Every piece is the title, a comment, a row kept or a row reported as discarded, and the
    // report numbers rows in reading order within the lines read.
    const QString text = kv::decodeText(bytesOf(f.index));
    std::size_t rowPieces = 0;
    for (const ListPiece& piece : listPieces(text))
        rowPieces += !piece.text.startsWith(u';');
    std::size_t discarded = 0;
    int lastRow = 0;
    for (const MsgProblem& p : first.problems) {
        check(p.code >= kInvalidName && p.code <= kFileTooLarge && p.code != kEndOfLog);
        discarded += p.code == kInvalidName || p.code == kFileNotFound || p.code == kSeveralFiles ||
                     p.code == kNotRegularFile || p.code == kFileTooLarge;
        check(p.row >= lastRow && p.row <= text.count(u'\n'));
        lastRow = p.row;
    }
    check(first.list.rows.size() + discarded == rowPieces);
    const std::optional<QStringList> log = kv::readTextLines(f.log, 1 << 20);
    check(log && log->size() == static_cast<qsizetype>(first.problems.size()) + 2 &&
          log->back() == QLatin1String("End of log"));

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
    nothingChangedBeside();
    return 0;
}
