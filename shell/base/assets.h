#pragma once
// The game's numbered assets: fonts 7..11, the graphics by number and the
// sounds, loaded at start-up; every failure is fatal.
#include <cstdint>
#include <string>

namespace zv {

struct SpriteObject;
struct FontObject;

void LoadFonts();
void LoadGraphics();
void LoadSounds();
// A picture file as a sprite object (number or -1); null when the file is
// missing or is no picture.
SpriteObject* LoadGraphicFile(int32_t number, const std::string& fileName);
// LoadGraphicFile, fatal with `failure` when it gives nothing; a later screen
// that must make the picture again reads the file again, with the same
// fatal text should that fail.
void LoadGraphicOrDie(int32_t number, const std::string& fileName, const std::string& failure);
// A font file (binary or XML) as a font object (number or -1); null when the
// file is missing, empty or no font. XML fonts find their picture beside it.
FontObject* LoadFontFile(int32_t number, const std::string& fileName);
// The folder part of a path: up to and including its last "/" or "\".
std::string FolderPart(const std::string& path);

// One row of the asset tables: number, file and the text its failure shows.
struct AssetRow {
  int32_t number;
  const char* file;
  const char* failure;
};
// The tables in load order. Graphic 19's file depends on the language.
const AssetRow* FontTable(size_t& count);
const AssetRow* SoundTable(size_t& count);
const AssetRow* GraphicTable(size_t& count);
const char* PaytableGraphicFile(int32_t language);

}  // namespace zv
