#pragma once
#include <QString>
#include <memory>

namespace nt {

class SoundPlayer;

// "ding-printer.wav" from the program's folder, played asynchronously;
// silent when the file or the sound device is missing.
class NotificationSound {
public:
    explicit NotificationSound(const QString& app_dir);
    ~NotificationSound();
    void play();
    const QString& path() const { return path_; }

private:
    QString app_dir_;
    QString path_;
    std::unique_ptr<SoundPlayer> player_;
    bool unavailable_ = false;  // the sound module could not be loaded: said once, then silent
};

}  // namespace nt
