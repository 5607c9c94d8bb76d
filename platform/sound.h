#pragma once
// Numbered sounds (Ogg Vorbis decoded to 16-bit PCM) played on channels.
#include <cstdint>
#include <string>

namespace plat {

bool OpenSound();
void CloseSound();
// A number 0..0xFFFF replaces the sound it held; -1 gives a new handle above
// 0xFFFF. Returns the number or handle, 0 on failure.
int32_t LoadSoundFile(int32_t number, const std::string& path);
bool IsSoundValid(int32_t number);
void FreeSound(int32_t number);
enum SoundFlags : int { SoundOnce = 0, SoundLoop = 1, SoundNewChannel = 2 };
// Returns the channel, -1 when it could not play. Volume 0..100.
int PlaySoundChannel(int32_t number, int flags, int volume);
void StopSoundChannel(int32_t number, int channel);  // channel -1: all of it
// 1 playing, 0 stopped.
int GetSoundStatus(int32_t number, int channel);
void SetSoundVolume(int32_t number, int channel, int volume);

}  // namespace plat
