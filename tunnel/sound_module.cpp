// The notification sound as a module of its own: the tray program loads it
// only when it first plays a sound, so a station without "ding-printer.wav"
// never maps Qt Multimedia and the sound and codec libraries behind it.
#include <QSoundEffect>
#include <QUrl>

#include "tunnel/shell/qt/sound_player.h"

namespace {

class EffectPlayer : public nt::SoundPlayer {
public:
    explicit EffectPlayer(const QString& wav_path) { effect_.setSource(QUrl::fromLocalFile(wav_path)); }
    void play() override { effect_.play(); }

private:
    QSoundEffect effect_;
};

}  // namespace

extern "C" nt::SoundPlayer* nt_make_sound_player(const QString* wav_path) {
    try {
        return new EffectPlayer(*wav_path);
    } catch (...) {
        return nullptr;
    }
}
