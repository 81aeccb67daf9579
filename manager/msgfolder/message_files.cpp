/*
 * Finds, copies, replaces and removes the numbered WAV files of a message folder using POSIX
 * calls, matching names "NNN.wav" in any letter case. forEachMessageFile is the single directory
 * walk: it filters entries by name and by their own kind (links not followed) and passes each
 * match to a callback, which scan and messageFileNames build on, and through them the check,
 * delete and place routines. Adding a message is two ordered steps: stageMessageCopy writes and
 * flushes a hidden temporary file in the folder, then placeStagedMessage renames it to NNN.WAV and
 * unlinks the other-cased names of that number, or discardStagedMessage removes it.
 * settleMsgFolder resolves and creates the folder before any of these are used.
 */
#include "msgfolder/message_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/write_all.h"

namespace msgfolder {

namespace {

// Folds only 'A' to 'Z' by plain comparison, so the ".wav" test below does not depend on any
// locale.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The message number of a file name "NNN.wav" in any letter case, or 0.
int messageNumberOfFile(const char* name) {
    // The length test comes first, so name[3] to name[6] are inside the string; for "005.WAV" the
    // digits "005" go to messageNumber and give 5, while "000.wav", "5.wav" or "005.wave" give 0.
    if (std::strlen(name) != 7 || name[3] != '.' || lowerAscii(name[4]) != 'w' ||
        lowerAscii(name[5]) != 'a' || lowerAscii(name[6]) != 'v')
        return 0;
    return messageNumber(QString::fromLatin1(name, 3));
}

// Calls fn(number, name, stat) for every entry of the folder that stands for a message: any
// name "NNN.wav" but a directory. Links are not followed: a link is an entry of its own kind.
template <class Fn>
int forEachMessageFile(const QString& folder, Fn fn) {
    // Returns opendir's errno when the folder cannot be opened, and 0 after the walk.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return errno;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        // d_type can be DT_UNKNOWN on some file systems, so this only skips the cheap case; the
        // fstatat test below still catches a directory it missed.
        if (entry->d_type == DT_DIR)
            continue;
        const int number = messageNumberOfFile(entry->d_name);
        if (number == 0)
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link report itself rather than its target, so a link named
        // 005.wav is passed on as a non-regular entry; an entry that vanished after readdir is
        // skipped.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        // name points into readdir's buffer and is valid only until the next readdir, so each
        // callback copies it (into a QByteArray or via decodeName).
        fn(number, entry->d_name, st);
    }
    ::closedir(dir);
    return 0;
}

// The names of message n's files in the folder.
std::vector<QByteArray> messageFileNames(const QString& folder, int number, int* error) {
    // Collects every case variant of the number, such as both 005.WAV and 005.wav; the caller
    // reads *error to tell an unreadable folder from an empty result.
    std::vector<QByteArray> names;
    *error = forEachMessageFile(folder, [&](int n, const char* name, const struct stat&) {
        if (n == number)
            names.emplace_back(name);
    });
    return names;
}

// Makes "/card/" and "/card" compare equal; "/" becomes an empty string, so msgFolderFor then
// gives "/MSGTELK".
QString withoutTrailingSlashes(QString path) {
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A new hidden file in the folder, made with the usual permissions (0666 less the umask).
int createTemporary(const QString& folder, QByteArray& path) {
    // The process id and the counter keep names from different processes and calls apart; O_EXCL
    // makes creation fail instead of reusing an existing file.
    static std::atomic<unsigned> counter{0};
    // Only a name clash (EEXIST) is retried, up to 100 times; any other open error returns at once
    // with errno left for the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = QFile::encodeName(folder) + "/.kv4720-" + QByteArray::number(::getpid()) + '-' +
               QByteArray::number(counter++);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // After 100 clashes errno is set here so the caller's failure(errno) reports EEXIST.
    errno = EEXIST;
    return -1;
}

}  // namespace

// Example: "/card/MSGTELK/" trims to "/card/MSGTELK" and is kept; "/card" gives "/card/MSGTELK";
// "/card/msgtelk" differs in case and gives "/card/msgtelk/MSGTELK".
QString msgFolderFor(const QString& chosen) {
    const QString path = withoutTrailingSlashes(chosen);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String(kMsgFolderName))
        return path;
    return path + QLatin1Char('/') + QLatin1String(kMsgFolderName);
}

FolderChoice settleMsgFolder(const QString& chosen) {
    FolderChoice choice;
    choice.path = msgFolderFor(chosen);
    // Checks the longest path the folder will produce, the index inside it, before anything on
    // disk is touched.
    if (folderFile(choice.path, kMsgListName).size() > kMaxPathLength) {
        choice.error = ENAMETOOLONG;
        choice.tooLong = true;
        return choice;
    }
    const QByteArray path = QFile::encodeName(choice.path);
    // A MSGTELK made or found inside the chosen folder must be a folder there, not a link that
    // leads out of it; a folder the user chose is taken as it is.
    const bool chosenItself = choice.path == withoutTrailingSlashes(chosen);
    struct stat st {};
    const int found = chosenItself ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    if (found != 0 || !S_ISDIR(st.st_mode)) {
        // A file or link in the way makes mkdir fail, typically with EEXIST, which is reported;
        // the 0777 mode is reduced by the umask.
        if (::mkdir(path.constData(), 0777) != 0) {
            choice.error = errno;
            return choice;
        }
    }
    choice.settled = true;
    return choice;
}

QString folderFile(const QString& folder, const char* name) {
    return folder + QLatin1Char('/') + QLatin1String(name);
}

QString messageFileName(int number) {
    return messageKey(number) + QStringLiteral(".WAV");
}

std::optional<MessageFolder> MessageFolder::scan(const QString& folderPath,
                                                 kv::FileResult* result) {
    MessageFolder folder;
    const int error =
        forEachMessageFile(folderPath, [&](int number, const char* name, const struct stat& st) {
            const bool regular = S_ISREG(st.st_mode);
            folder.files_[number].push_back(
                {QFile::decodeName(name), regular ? qint64(st.st_size) : 0, regular});
        });
    if (result)
        *result = error == 0 ? kv::FileResult::success() : kv::FileResult::failure(error);
    if (error != 0)
        return std::nullopt;
    return folder;
}

const std::vector<MessageFile>& MessageFolder::files(int number) const {
    static const std::vector<MessageFile> none;
    // Numbers outside 1 to 127, 0 included, get a shared empty list instead of indexing past
    // files_.
    return number >= kFirstMessage && number <= kLastMessage ? files_[number] : none;
}

StagedMessage stageMessageCopy(const QString& source, const QString& folder) {
    StagedMessage staged;
    // The source is the user's pick and may be a link; only a regular file is copied, so a FIFO
    // or a device never holds the window up or fills the card.
    const kv::RegularFile file = kv::RegularFile::open(source);
    // A source that is missing, unreadable or not a regular file is reported with its kind, and
    // nothing is created in the folder.
    if (!file.isOpen()) {
        staged.result = file.result();
        staged.sourceKind = file.kind();
        staged.sourceFailed = true;
        return staged;
    }
    const int in = file.fd();
    auto tooLarge = [&] {
        staged.result = kv::FileResult::failure(EFBIG);
        staged.sourceFailed = true;
        staged.tooLarge = true;
    };
    // A quick refusal from the reported size; if fstat fails the copy still runs and the running
    // total in the loop enforces the same limit.
    if (struct stat st{}; ::fstat(in, &st) == 0 && st.st_size > kMaxMsgFileSize) {
        tooLarge();
        return staged;
    }
    QByteArray temp;
    const int out = createTemporary(folder, temp);
    // errno here is the one createTemporary left, including its EEXIST after 100 clashes.
    if (out < 0) {
        staged.result = kv::FileResult::failure(errno);
        return staged;
    }
    // Used once the temporary exists: closes and removes it, so a failed copy leaves no hidden
    // file, and returns a copy of staged carrying the failure.
    auto fail = [&](int errnum) {
        ::close(out);
        ::unlink(temp.constData());
        staged.result = kv::FileResult::failure(errnum);
        return staged;
    };
    char buffer[65536];
    qint64 size = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            staged.sourceFailed = true;
            return fail(errno);
        }
        // Checked before writing, so the temporary never grows past kMaxMsgFileSize: with
        // 4294967200 bytes copied, a further 65536-byte read is refused. fail sets EFBIG, and
        // tooLarge then marks it as a source problem.
        if (size + n > kMaxMsgFileSize) {
            fail(EFBIG);
            tooLarge();
            return staged;
        }
        if (!kv::writeAll(out, buffer, std::size_t(n)))
            return fail(errno);
        size += n;
    }
    // fsync before close, so the data is on the card before placeStagedMessage's rename makes it a
    // message.
    if (::fsync(out) != 0)
        return fail(errno);
    if (::close(out) != 0) {
        // errno is saved before unlink can overwrite it.
        const int errnum = errno;
        ::unlink(temp.constData());
        staged.result = kv::FileResult::failure(errnum);
        return staged;
    }
    // Only a complete copy gets a tempPath; discardStagedMessage relies on it staying empty on
    // every failure path.
    staged.tempPath = QFile::decodeName(temp);
    staged.size = size;
    return staged;
}

kv::FileResult placeStagedMessage(const StagedMessage& staged, const QString& folder, int number) {
    const QByteArray name = QFile::encodeName(messageFileName(number));
    const QByteArray target = QFile::encodeName(folder) + '/' + name;
    // rename replaces an existing file of the exact name in one step, so message n never goes
    // missing; if it fails, the temporary stays for discardStagedMessage.
    if (::rename(QFile::encodeName(staged.tempPath).constData(), target.constData()) != 0)
        return kv::FileResult::failure(errno);
    int error = 0;
    // The listing now includes the NNN.WAV just placed, and only other-cased names such as 005.wav
    // are unlinked; the rename has already succeeded, so the result is success whatever this
    // cleanup meets.
    for (const QByteArray& other : messageFileNames(folder, number, &error)) {
        if (other != name)
            ::unlink((QFile::encodeName(folder) + '/' + other).constData());
    }
    return kv::FileResult::success();
}

void discardStagedMessage(const StagedMessage& staged) {
    // An empty tempPath means staging failed and its temporary was already removed.
    if (!staged.tempPath.isEmpty())
        ::unlink(QFile::encodeName(staged.tempPath).constData());
}

kv::FileResult checkMessageFile(const QString& folder, int number) {
    int error = 0;
    const std::vector<QByteArray> names = messageFileNames(folder, number, &error);
    if (error != 0)
        return kv::FileResult::failure(error);
    // Any entry counts, a link or FIFO included; only an empty listing gives ENOENT.
    return names.empty() ? kv::FileResult::failure(ENOENT) : kv::FileResult::success();
}

kv::FileResult deleteMessageFiles(const QString& folder, int number) {
    int error = 0;
    const std::vector<QByteArray> names = messageFileNames(folder, number, &error);
    if (error != 0)
        return kv::FileResult::failure(error);
    if (names.empty())
        return kv::FileResult::failure(ENOENT);
    // Stops at the first unlink that fails, so earlier names may already be gone when that failure
    // is returned.
    for (const QByteArray& name : names) {
        if (::unlink((QFile::encodeName(folder) + '/' + name).constData()) != 0)
            return kv::FileResult::failure(errno);
    }
    return kv::FileResult::success();
}

}  // namespace msgfolder
