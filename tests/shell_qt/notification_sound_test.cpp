#include "tunnel/shell/qt/notification_sound.h"

#include <QLibrary>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "tunnel/shell/qt/sound_player.h"

using namespace nt;
namespace fs = std::filesystem;

namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// A mono 8-bit WAV of a few silent samples: 44-byte header, then the data.
void write_wav(const fs::path& path) {
    const std::string samples(64, '\x80');
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream(path, std::ios::binary) << "RIFF" << le32(36 + samples.size()) << "WAVEfmt " << le32(16) << le16(1)
                                          << le16(1) << le32(8000) << le32(8000) << le16(1) << le16(8) << "data"
                                          << le32(samples.size()) << samples;
}

std::vector<std::string> warnings;
void record_warning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("norvane_tunnel:")) warnings.push_back(text.toStdString());
}

class NotificationSoundTest : public ShellTest {
protected:
    NotificationSoundTest() {
        fs::create_directories(context.app_dir);
        warnings.clear();
        previous_ = qInstallMessageHandler(record_warning);
    }
    ~NotificationSoundTest() override { qInstallMessageHandler(previous_); }
    QtMessageHandler previous_;
};

}  // namespace

TEST_F(NotificationSoundTest, TheSoundModuleIsLoadedAtTheFirstSoundAndPlaysEachOne) {
    const fs::path folder = context.app_dir;
    NotificationSound sound(QString::fromStdString(context.app_dir));
    fs::copy_file(NT_LIB_DIR "/sound_recorder.so", folder / "norvane_tunnel_sound.so");
    sound.play();  // no "ding-printer.wav": nothing to play, nothing loaded
    EXPECT_FALSE(mapped("norvane_tunnel_sound"));

    write_wav(folder / "ding-printer.wav");
    EXPECT_FALSE(mapped("norvane_tunnel_sound"));
    sound.play();
    sound.play();
    EXPECT_TRUE(mapped("norvane_tunnel_sound"));
    std::ifstream played(folder / "played");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(played), {}), "play\nplay\n");
    // The window's own code never needs the multimedia libraries.
    EXPECT_FALSE(mapped("libQt6Multimedia"));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(NotificationSoundTest, AMissingSoundModuleIsSaidOnceAndLeavesTheStationSilent) {
    write_wav(fs::path(context.app_dir) / "ding-printer.wav");
    NotificationSound sound(QString::fromStdString(context.app_dir));
    sound.play();
    sound.play();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("norvane_tunnel_sound"), std::string::npos) << warnings[0];
}

// Loads the real module (and so Qt Multimedia) without playing: keep it last.
TEST_F(NotificationSoundTest, TheBuiltSoundModuleOffersItsPlayer) {
    QLibrary module(QStringLiteral(NT_BIN_DIR "/") + kSoundModuleFile);
    EXPECT_NE(module.resolve(kSoundModuleEntry), nullptr) << module.errorString().toStdString();
}
