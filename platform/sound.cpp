#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "platform/files.h"
#include "platform/numbered_table.h"

namespace plat {
namespace {

struct Sound {
  std::vector<uint8_t> pcm;  // in the mixer's own format
  Mix_Chunk* chunk = nullptr;
};

std::list<Sound> g_sounds;  // a list: the table points at its elements
NumberedTable<Sound> g_table;
bool g_open = false;
int g_freq = 0, g_channels = 0;
Uint16 g_format = 0;

struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

size_t MemRead(void* ptr, size_t size, size_t n, void* src) {
  auto* f = static_cast<MemoryFile*>(src);
  if (size == 0) return 0;
  size_t want = size * n;
  size_t left = f->size - f->pos;
  size_t got = std::min(want, left);
  if (got == 0) return 0;  // an empty file has no data block at all
  std::memcpy(ptr, f->data + f->pos, got);
  f->pos += got;
  return got / size;
}

int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->size;
  ogg_int64_t p = base + offset;
  if (p < 0 || p > static_cast<ogg_int64_t>(f->size)) return -1;
  f->pos = static_cast<size_t>(p);
  return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->pos); }

// Rates a sound may have. Outside them the conversion to the mixer's rate
// asks for absurd buffers: a header that says 1 Hz makes 8 KB of data a
// conversion of tens of gigabytes.
constexpr long kMinRate = 8000, kMaxRate = 192000;
// The most one sound may take, decoded and again converted to the mixer's
// format.
constexpr uint64_t kMaxSoundBytes = uint64_t{64} << 20;

// Whether `frames` samples per channel fit the limit, as decoded 16-bit
// samples and converted to the mixer's rate, channels and sample size.
bool FitsLimit(uint64_t frames, long rate, int channels) {
  if (frames > kMaxSoundBytes) return false;  // keeps the sums below in range
  const uint64_t decoded = frames * static_cast<uint64_t>(channels) * 2;
  const uint64_t outFrames = (frames * static_cast<uint64_t>(g_freq) + static_cast<uint64_t>(rate) - 1) /
                             static_cast<uint64_t>(rate);
  const uint64_t converted =
      outFrames * static_cast<uint64_t>(g_channels) * (SDL_AUDIO_BITSIZE(g_format) / 8);
  return decoded <= kMaxSoundBytes && converted <= kMaxSoundBytes;
}

// Ogg Vorbis to 16-bit signed PCM.
// Refused before any sample is decoded when the rate is out of range or the
// length the stream declares passes the size limit; a stream that holds more
// than it declared is refused as soon as it passes the limit.
bool DecodeVorbis(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pcm, int& rate,
                  int& channels) {
  MemoryFile mf{bytes.data(), bytes.size(), 0};
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&mf, &vf, nullptr, 0, cb) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  const ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 8 || info->rate < kMinRate ||
      info->rate > kMaxRate || frames < 0 ||
      !FitsLimit(static_cast<uint64_t>(frames), info->rate, info->channels)) {
    ov_clear(&vf);
    return false;
  }
  rate = static_cast<int>(info->rate);
  channels = info->channels;
  const uint64_t bytesPerFrame = static_cast<uint64_t>(channels) * 2;
  // The declared length at once: grown by doubling, the samples would keep up
  // to as much again in spare room for the game's whole life. Decoded straight
  // into it, a piece at a time within that room (a stream shorter than it
  // declared touches no more of it than it fills).
  pcm.reserve(static_cast<size_t>(static_cast<uint64_t>(frames) * bytesPerFrame));
  int section = 0;
  for (;;) {
    const size_t used = pcm.size(), room = pcm.capacity() - used;
    // Whole frames: ov_read refuses room for less than one.
    const size_t whole = std::min<size_t>(room, 16384) / bytesPerFrame * bytesPerFrame;
    const size_t piece = whole > 0 ? whole : 4096;
    pcm.resize(used + piece);
    long n = ov_read(&vf, reinterpret_cast<char*>(pcm.data() + used), static_cast<int>(piece),
                     SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    pcm.resize(used + static_cast<size_t>(std::max(n, 0L)));
    if (n == OV_HOLE) continue;
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    if (!FitsLimit(pcm.size() / bytesPerFrame, rate, channels)) {
      ov_clear(&vf);
      return false;
    }
  }
  ov_clear(&vf);
  return !pcm.empty();
}

Sound* Find(int32_t number) { return g_table.Find(number); }

void Forget(int32_t number, const Sound* s) {
  g_table.Remove(number, s);
  g_sounds.remove_if([s](const Sound& x) { return &x == s; });
}

}  // namespace

bool OpenSound() {
  if (g_open) return true;
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  if (!ok) {
    // No sound device: the game plays on silently rather than not at all.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
         Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  if (!ok) return false;
  Mix_QuerySpec(&g_freq, &g_format, &g_channels);
  Mix_AllocateChannels(64);
  g_open = true;
  return true;
}

void CloseSound() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  for (Sound& s : g_sounds) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  g_sounds.clear();
  g_table.Clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

int32_t LoadSoundFile(int32_t number, const std::string& path) {
  if (!g_open || number > kLastObjectNumber) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return 0;
  std::vector<uint8_t> pcm;
  int rate = 0, channels = 0;
  if (!DecodeVorbis(bytes, pcm, rate, channels)) return 0;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, g_format,
                        static_cast<Uint8>(g_channels), g_freq) < 0)
    return 0;
  Sound s;
  if (cvt.needed) {
    // Converted in place, in room for the largest step; what the result does
    // not use is given back.
    cvt.len = static_cast<int>(pcm.size());
    pcm.resize(static_cast<size_t>(cvt.len) * cvt.len_mult);
    cvt.buf = pcm.data();
    if (SDL_ConvertAudio(&cvt) != 0) return 0;
    pcm.resize(static_cast<size_t>(cvt.len_cvt));
    pcm.shrink_to_fit();
  }
  s.pcm = std::move(pcm);
  Sound& stored = g_sounds.emplace_back();
  if (number < 0) {
    number = g_table.PutUnnumbered(&stored);
    if (number == 0) {  // every handle in use
      g_sounds.pop_back();
      return 0;
    }
  } else {
    FreeSound(number);
    g_table.Put(number, &stored);
  }
  stored.pcm = std::move(s.pcm);
  stored.chunk = Mix_QuickLoad_RAW(stored.pcm.data(), static_cast<Uint32>(stored.pcm.size()));
  if (!stored.chunk) {
    Forget(number, &stored);
    return 0;
  }
  return number;
}

bool IsSoundValid(int32_t number) { return Find(number) != nullptr; }

void FreeSound(int32_t number) {
  Sound* s = Find(number);
  if (!s) return;
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
    if (Mix_GetChunk(c) == s->chunk) Mix_HaltChannel(c);
  }
  Mix_FreeChunk(s->chunk);
  Forget(number, s);
}

int PlaySoundChannel(int32_t number, int flags, int volume) {
  Sound* s = Find(number);
  if (!s) return -1;
  int channel = Mix_PlayChannel(-1, s->chunk, (flags & SoundLoop) ? -1 : 0);
  if (channel < 0) {
    // Every channel busy: make room for one more.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) + 16);
    channel = Mix_PlayChannel(-1, s->chunk, (flags & SoundLoop) ? -1 : 0);
  }
  if (channel >= 0) Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
  return channel;
}

void StopSoundChannel(int32_t number, int channel) {
  Sound* s = Find(number);
  if (!s) return;
  int count = Mix_AllocateChannels(-1);
  for (int c = 0; c < count; ++c) {
    if ((channel < 0 || c == channel) && Mix_GetChunk(c) == s->chunk && Mix_Playing(c))
      Mix_HaltChannel(c);
  }
}

int GetSoundStatus(int32_t number, int channel) {
  Sound* s = Find(number);
  if (!s || channel < 0 || channel >= Mix_AllocateChannels(-1)) return 0;
  return Mix_Playing(channel) && Mix_GetChunk(channel) == s->chunk ? 1 : 0;
}

void SetSoundVolume(int32_t number, int channel, int volume) {
  Sound* s = Find(number);
  if (!s || channel < 0 || channel >= Mix_AllocateChannels(-1)) return;
  if (Mix_GetChunk(channel) == s->chunk)
    Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
}

}  // namespace plat
