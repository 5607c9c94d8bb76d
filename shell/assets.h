#pragma once
// The game's numbered assets: fonts 7..11, the graphics by number and the
// sounds, loaded at start-up; every failure is fatal.
#include <cstdint>
#include <string>

namespace zv {

struct SpriteObject;

void LoadFonts();
void LoadGraphics();
void LoadSounds();
// A picture file as a sprite object (number or -1); null when the file is
// missing or is no picture.
SpriteObject* LoadGraphicFile(int32_t number, const std::string& fileName);

// The channel of the running music.
extern int32_t MusicChannel;

}  // namespace zv
