#include "tunnel/shell/qt/notification_sound.h"

#include <QSoundEffect>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>

#include "qt_fixture.h"

using namespace nt;
namespace fs = std::filesystem;

namespace {

// A mono 8-bit WAV of a few silent samples: 44-byte header, then the data.
void write_wav(const fs::path& path) {
    const std::string samples(64, '\x80');
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream(path, std::ios::binary) << "RIFF" << le32(36 + samples.size()) << "WAVEfmt " << le32(16) << le16(1)
                                          << le16(1) << le32(8000) << le32(8000) << le16(1) << le16(8) << "data"
                                          << le32(samples.size()) << samples;
}

}  // namespace

// No sound device is needed: the effect is made and given the file, and
// plays nothing audible under the offscreen platform.
TEST_F(ShellTest, TheNotificationSoundPlaysTheProgramsWavFileAndIsSilentWithoutIt) {
    const fs::path folder = context.app_dir;
    fs::create_directories(folder);
    NotificationSound sound(QString::fromStdString(context.app_dir));
    sound.play();  // no "ding-printer.wav": nothing to play, no audio device opened
    EXPECT_EQ(sound.effect(), nullptr);

    write_wav(folder / "ding-printer.wav");
    sound.play();
    ASSERT_NE(sound.effect(), nullptr);
    const QSoundEffect* first = sound.effect();
    EXPECT_EQ(first->source(), QUrl::fromLocalFile(QString::fromStdString((folder / "ding-printer.wav").string())));
    sound.play();
    EXPECT_EQ(sound.effect(), first);  // one effect for every sound
    // Qt reads the file on a thread of its own: let it finish before the
    // test ends, so nothing is left half loaded at exit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->status() != QSoundEffect::Loading; }, 5000));
}

// The sound the build makes beside the programs is a wave file Qt takes:
// the effect loads it whole rather than ending in an error.
TEST_F(ShellTest, TheBuiltNotificationSoundLoads) {
    ASSERT_TRUE(fs::is_regular_file(NT_BIN_DIR "/ding-printer.wav"));
    NotificationSound sound(NT_BIN_DIR);
    sound.play();
    ASSERT_NE(sound.effect(), nullptr);
    const QSoundEffect* effect = sound.effect();
    EXPECT_EQ(effect->source(), QUrl::fromLocalFile(NT_BIN_DIR "/ding-printer.wav"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect->status() != QSoundEffect::Loading; }, 5000));
    EXPECT_EQ(effect->status(), QSoundEffect::Ready);
}
