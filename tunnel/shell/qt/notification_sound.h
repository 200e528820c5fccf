#pragma once
#include <QString>
#include <memory>
#include <string>

class QSoundEffect;

namespace nt {

// "ding-printer.wav" from the current folder, else from the program's
// (notification_sound_file), played asynchronously; silent when the file or
// the sound device is missing.
class NotificationSound {
public:
    explicit NotificationSound(const QString& app_dir);
    ~NotificationSound();
    void play();
    // The file last played; empty before.
    const QString& path() const { return path_; }
    // The effect once a sound has been played; none before.
    const QSoundEffect* effect() const { return effect_.get(); }

private:
    std::string app_dir_;
    QString path_;
    // Made at the first sound: the audio device is opened only when one plays.
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace nt
