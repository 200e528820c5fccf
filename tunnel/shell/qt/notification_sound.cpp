#include "tunnel/shell/qt/notification_sound.h"

#include <QSoundEffect>
#include <QUrl>

#include "tunnel/shell/notification_sound_file.h"

namespace nt {

NotificationSound::NotificationSound(const QString& app_dir) : app_dir_(app_dir.toStdString()) {}

NotificationSound::~NotificationSound() = default;

void NotificationSound::play() {
    const std::string file = notification_sound_file(app_dir_);
    if (file.empty()) return;
    path_ = QString::fromStdString(file);
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(path_);
    if (effect_->source() != source) effect_->setSource(source);
    effect_->play();
}

}  // namespace nt
