// A configuration image opened from a file may hold any bytes. Every record of every page but the
// timer page, shown through its list, shows without a fault and makes only the repairs its view
// names; closing then asks nothing.
#include "editor_fixture.h"
#include "platform/gui/dialog_seam.h"

namespace {

using Image = std::array<std::uint8_t, kConfigImageSize>;

struct BadImage {
    const char* name;
    std::uint8_t fill;
};

class BadImageTest : public EditorTest, public testing::WithParamInterface<BadImage> {
  protected:
    // Shows every record of pages 0 to 3 and the IN/OUT page, as the user would pick them.
    void showEveryRecord() {
        TForm2& form = *form_;
        for (int u = 0; u < kUnitCount; ++u) {
            choose(form.CBUnit, u);
            for (int k = 0; k < kKeysPerUnit; ++k) {
                choose(form.CBKey, k);
            }
        }
        const struct {
            int page;
            QComboBox* list;
        } pages[] = {{TForm2::pgVox, form.CBVox},
                     {TForm2::pgMsgEvents, form.CBMsg1},
                     {TForm2::pgOutEvents, form.CBOut}};
        for (const auto& p : pages) {
            pickPage(p.page);
            for (int i = 0; i < p.list->count(); ++i) {
                choose(p.list, i);
            }
        }
        pickPage(TForm2::pgInOut);
    }
};

// The image after every record was shown: an all-0xFF image loses its out-of-range message
// numbers and output events (255) and VOX priorities; an all-zero one gets priority 1 on the VOX
// records and the I/O lines; both lose bytes 30 and 31 of every out event and of the reset.
Image expectedAfterShowing(std::uint8_t fill) {
    const bool ff = fill == 0xFF;
    TConfigImage image;
    image.bytes.fill(fill);
    for (int u = 0; u < kUnitCount && ff; ++u) {
        for (int k = 0; k < kKeysPerUnit; ++k) {
            image.keyRecord(u, k)[30] = image.keyRecord(u, k)[31] = 0;
        }
    }
    for (int n = 1; n <= kMsgEventCount && ff; ++n) {
        image.msgEvent(n)[30] = image.msgEvent(n)[31] = 0;
    }
    for (int v = 0; v < kVoxCount; ++v) {
        image.voxRecord(v)[30] = 1;
        image.voxRecord(v)[31] = 0;
    }
    for (int n = 1; n <= kOutEventCount; ++n) {
        image.outEvent(n)[30] = image.outEvent(n)[31] = 0;
    }
    image.resetEvent()[30] = image.resetEvent()[31] = 0;
    for (int i = 0; i < kIoLineCount && !ff; ++i) {
        image.ioLogic(i) = 0x01;
    }
    return image.bytes;
}

}  // namespace

TEST_P(BadImageTest, EveryRecordShowsWithOnlyItsRepairs) {
    ConfigImage.bytes.fill(GetParam().fill);
    const auto before = ConfigImage.bytes;
    TForm2& form = open();
    showEveryRecord();
    EXPECT_EQ(editImage.bytes, expectedAfterShowing(GetParam().fill));
    EXPECT_EQ(form.EditorModified, 0);
    // What the last records show.
    EXPECT_EQ(form.InPtyCells[35]->text(), GetParam().fill == 0 ? "1" : "7");
    kv::ScriptedDialogs dialogs;
    form.close();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(ConfigImage.bytes, before);
}

INSTANTIATE_TEST_SUITE_P(Images, BadImageTest,
                         testing::Values(BadImage{"AllZero", 0x00}, BadImage{"AllFF", 0xFF}),
                         [](const testing::TestParamInfo<BadImage>& info) {
                             return std::string(info.param.name);
                         });
