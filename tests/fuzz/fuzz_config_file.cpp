// libFuzzer target for Config > Open of a configuration file. The input is the file. Checks: the
// read never fails on a readable file; the image then starts with the file's bytes, exactly
// 32768 of them for a file that long or longer, and a shorter file leaves the rest of the image
// as it was; the count reported is the count replaced. A folder, which opens but does not read,
// is refused with its cause and leaves the image alone.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/config_file.h"
#include "data/config_image.h"
#include "fuzz_support.h"

using fuzz::check;

namespace {

std::uint8_t before(std::size_t i) {
    return static_cast<std::uint8_t>(i * 7 + (i >> 8));
}

void fillBefore(TConfigImage& image) {
    for (std::size_t i = 0; i < image.bytes.size(); ++i)
        image.bytes[i] = before(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = fuzz::privateFolder() / "input.cfi";
    fuzz::writeFile(path, data, size);
    static TConfigImage image;
    fillBefore(image);

    const QString name = QString::fromStdString(path.string());
    const ConfigFileRead read = openConfigFile(name, image.bytes);
    check(read.result.ok && read.result.error == 0);
    check(read.size == std::min(size, kConfigImageSize));
    check(std::memcmp(image.bytes.data(), data, read.size) == 0);
    for (std::size_t i = read.size; i < image.bytes.size(); ++i)
        check(image.bytes[i] == before(i));

    // A folder opens but does not read: refused with its cause, the image as it was.
    fillBefore(image);
    const ConfigFileRead refused =
        openConfigFile(QString::fromStdString(fuzz::privateFolder().string()), image.bytes);
    check(!refused.result.ok && refused.result.error == EISDIR && refused.size == 0);
    for (std::size_t i = 0; i < image.bytes.size(); ++i)
        check(image.bytes[i] == before(i));
    return 0;
}
