#pragma once
#include <QString>

namespace nt {

// One notification sound, played asynchronously; silent without a sound
// device. It lives in a module of its own (Qt Multimedia with its sound
// server and codec libraries), loaded the first time a sound is played.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play() = 0;
};

}  // namespace nt

inline constexpr const char* kSoundModuleFile = "norvane_tunnel_sound";  // the platform adds the suffix
inline constexpr const char* kSoundModuleEntry = "nt_make_sound_player";
extern "C" {
using SoundPlayerEntry = nt::SoundPlayer* (*)(const QString* wav_path);
}
