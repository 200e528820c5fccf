/*
 * Plays one WAV file, looking for it again at each call; the effect made at the first sound is
 * kept for the later ones.
 */
#include "tunnel/shell/qt/notification_sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace nt {

NotificationSound::NotificationSound(const QString& app_dir) : path_(app_dir + "/ding-printer.wav") {}

NotificationSound::~NotificationSound() = default;

void NotificationSound::play() {
    if (!QFileInfo::exists(path_)) return;
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path_));
    }
    effect_->play();
}

}  // namespace nt
