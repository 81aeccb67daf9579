#include "installer/manager_files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>

#include "data/datamodule.h"
#include "data/dati.h"
#include "data/legal_table.h"
#include "data/name_lists.h"
#include "data/settings.h"
#include "installer/install_fs.h"
#include "platform/core/text_file.h"
#include "platform/core/write_all.h"

namespace {

using installfs::Fd;

// The group of the USB rule the driver package installs.
constexpr char kDeviceGroup[] = "plugdev";

template <int N>
QByteArray nameList(QString (*name)(int)) {
    QStringList lines;
    for (int i = 0; i < N; ++i)
        lines << name(i);
    return kv::encodeTextLines(lines);
}

// The file name of a path relative to the working folder ("./LEGAL.BIN" gives "LEGAL.BIN").
std::string baseName(const char* path) {
    const std::string whole = path;
    return whole.substr(whole.rfind('/') + 1);
}

int lastError() {
    return errno != 0 ? errno : EIO;
}

int giveToGroup(int fd, gid_t group) {
    if (::fchown(fd, 0, group) != 0 || ::fchmod(fd, kSharedFileMode) != 0)
        return lastError();
    return 0;
}

// A new file of the group's holding `bytes`, renamed over whatever stands at `name`: a
// descriptor that another process opened on the old file writes into nothing the installation
// keeps.
int writeShared(int folder, const std::string& name, const QByteArray& bytes, gid_t group) {
    int error = 0;
    std::string part;
    Fd out = installfs::createPartFile(folder, part, error);
    if (!out.valid())
        return error;
    if (!kv::writeAll(out.get(), bytes.constData(), std::size_t(bytes.size())))
        error = lastError();
    if (error == 0)
        error = giveToGroup(out.get(), group);
    // On the disk before it takes the name: the manager never rewrites a table it finds.
    if (error == 0 && ::fsync(out.get()) != 0)
        error = lastError();
    return installfs::commitPart(folder, std::move(out), part, name, error);
}

// What the file in place holds, when it is a regular file with this one name: 0 with `bytes`
// read, -1 when it is to be made anew with the first-start contents, EFBIG when it holds more
// than keptFileLimit, else the errno. A second name of some other file is never read: its bytes
// are not the manager's to share.
int readExisting(int folder, const std::string& name, QByteArray& bytes) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? -1 : lastError();
    if (S_ISDIR(named.st_mode))
        return EISDIR;
    if (!S_ISREG(named.st_mode) || named.st_nlink != 1)
        return -1;
    const Fd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino || !S_ISREG(opened.st_mode) || opened.st_nlink != 1)
        return -1;
    if (opened.st_size > keptFileLimit())
        return EFBIG;
    // What it held when it was looked at: a writer that goes on meanwhile adds nothing.
    bytes.resize(qsizetype(opened.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return 0;
}

}  // namespace

std::vector<ManagerFile> managerFiles() {
    return {
        // The globals' start values, which the installer never changes: what the manager writes
        // at its first start.
        {kSettingsFileName,
         kv::encodeTextLines(settingsLines(Language, MapFileValue, HelpLanguage))},
        {kUnitNamesFileName, nameList<kUnitNameCount>(defaultUnitName)},
        {kZoneNamesFileName, nameList<kZoneNameCount>(defaultZoneName)},
        {kOutputNamesFileName, nameList<kOutputNameCount>(defaultOutputName)},
        {kInputNamesFileName, nameList<kInputNameCount>(defaultInputName)},
        {kMusicNamesFileName, nameList<kMusicNameCount>(defaultMusicName)},
        {baseName(kLegalFileName),
         [] {
             const TLegalTable table = TDataModule1::builtInLegalTable();
             return QByteArray(reinterpret_cast<const char*>(table.bytes.data()),
                               qsizetype(table.bytes.size()));
         }()},
    };
}

std::optional<gid_t> deviceGroup() {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getgrnam_r(kDeviceGroup, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr)
        return std::nullopt;
    return found->gr_gid;
}

std::vector<std::string> sharedFileNames() {
    std::vector<std::string> names;
    if (deviceGroup()) {
        for (const ManagerFile& file : managerFiles())
            names.push_back(file.name);
    }
    return names;
}

qint64 keptFileLimit() {
    return std::max(kSettingsReadLimit, kNameFileReadLimit);
}

CopyResult shareManagerFiles(int folder, const QString& path, gid_t group) {
    for (const ManagerFile& file : managerFiles()) {
        const QString filePath =
            path + u'/' + QFile::decodeName(QByteArray::fromStdString(file.name));
        QByteArray bytes;
        int error = readExisting(folder, file.name, bytes);
        if (error == EFBIG)
            return {error, filePath, false, true};
        if (error <= 0)
            error = writeShared(folder, file.name, error == 0 ? bytes : file.defaults, group);
        if (error != 0)
            return {error, filePath};
    }
    return {};
}
