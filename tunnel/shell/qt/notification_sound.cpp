#include "tunnel/shell/qt/notification_sound.h"

#include <QFileInfo>
#include <QLibrary>

#include "tunnel/shell/qt/sound_player.h"

namespace nt {

NotificationSound::NotificationSound(const QString& app_dir)
    : app_dir_(app_dir), path_(app_dir + "/ding-printer.wav") {}

NotificationSound::~NotificationSound() = default;

void NotificationSound::play() {
    if (unavailable_ || !QFileInfo::exists(path_)) return;
    // Loaded on first use, so a station that plays no sound never maps the
    // multimedia libraries. The module stays loaded: the player lives in it.
    if (!player_) {
        QLibrary module(app_dir_ + "/" + kSoundModuleFile);
        auto entry = reinterpret_cast<SoundPlayerEntry>(module.resolve(kSoundModuleEntry));
        if (entry) player_.reset(entry(&path_));
        if (!player_) {
            unavailable_ = true;
            qWarning("norvane_tunnel: no notification sound: %s", qPrintable(module.errorString()));
            return;
        }
    }
    player_->play();
}

}  // namespace nt
