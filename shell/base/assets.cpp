/*
 * Loads the game's numbered fonts, sounds and graphics from three fixed tables, and hands those
 * tables out. The loaders walk a table in row order and pass each outcome to FatalErrorExit with
 * that row's text, so the first file that fails ends start-up. Fonts go through a store of earlier
 * readings, found by file and folder; pictures are read from disk each time, and their textures
 * are told which file they came from. Game.Language must be set before LoadGraphics, which picks
 * the file of graphic 19 by it.
 */
#include "shell/base/assets.h"

#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/sound.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/fatal.h"
#include "shell/base/game_record.h"

namespace zv {

namespace {

// The failure texts stand exactly as the game has always shown them,
// irregular numbering and spelling included.
constexpr AssetRow kFonts[] = {
    {7, "Gfx/Font/tahoma.tf", "Can't open Font tahoma.tf"},
    {8, "Gfx/Font/tahoma.tf", "Can't open Font tahoma.tf"},
    {9, "Gfx/Font/tahoma.tf", "Can't open Font tahoma.tf"},
    {10, "Gfx/Font/zorvane40.tf", "Can't open Font zorvane40.tf"},
    {11, "Gfx/Font/tahoma64.tf", "Can't open Font tahoma64.tf"},
};

// The first column is the number a sound is loaded and looked up under, not its place in the
// table: the rows are out of order and the numbers have gaps. The number inside a failure text is
// a different one again, so "Sound 10" reports sound 19. Sounds 19 and 21 name the same file and
// are loaded separately.
constexpr AssetRow kSounds[] = {
    {0, "Sound/intro.ogg", "Fehler beim laden von Sound 1!"},
    {1, "Sound/back011.ogg", "Fehler beim laden von Sound 1!"},
    {2, "Sound/back012.ogg", "Fehler beim laden von Sound 2!"},
    {3, "Sound/back02.ogg", "Fehler beim laden von Sound 3!"},
    {4, "Sound/Planet.ogg", "Fehler beim laden von Sound 4!"},
    {5, "Sound/Planet2.ogg", "Fehler beim laden von Sound 5!"},
    {19, "Sound/Trommel4.ogg", "Fehler beim laden von Sound 10!"},
    {20, "Sound/Trommel3.ogg", "Fehler beim laden von Sound 11!"},
    {21, "Sound/Trommel4.ogg", "Fehler beim laden von Sound 12!"},
    {8, "Sound/Leiter1.ogg", "Fehler beim laden von Sound 13!"},
    {9, "Sound/Leiter2.ogg", "Fehler beim laden von Sound 14!"},
    {10, "Sound/Leiter3.ogg", "Fehler beim laden von Sound 15!"},
    {11, "Sound/Leiter4.ogg", "Fehler beim laden von Sound 16!"},
    {7, "Sound/klick.ogg", "Fehler beim laden von Sound 17!"},
    {6, "Sound/backmini.ogg", "Fehler beim laden von Sound 18!"},
    {23, "Sound/Gewinn01.ogg", "Fehler beim laden von Sound 19!"},
    {24, "Sound/Gewinn02.ogg", "Fehler beim laden von Sound 20!"},
    {25, "Sound/Gewinn03.ogg", "Fehler beim laden von Sound 21!"},
    {26, "Sound/Gewinn04.ogg", "Fehler beim laden von Sound 22!"},
    {27, "Sound/Gewinn05.ogg", "Fehler beim laden von Sound 23!"},
    {28, "Sound/Gewinn06.ogg", "Fehler beim laden von Sound 24!"},
    {29, "Sound/Gewinn07.ogg", "Fehler beim laden von Sound 25!"},
    {30, "Sound/Gewinn08.ogg", "Fehler beim laden von Sound 26!"},
    {31, "Sound/Gewinn09.ogg", "Fehler beim laden von Sound 27!"},
    {32, "Sound/Gewinn10.ogg", "Fehler beim laden von Sound 28!"},
    {33, "Sound/ExtraWalze.ogg", "Fehler beim laden von Sound 29!"},
};

// Graphic 19's file is chosen by the language at load time (null here).
constexpr AssetRow kGraphics[] = {
    {0, "gfx/ani/0.png", "Fehler beim laden von Grafiken ani0 !"},
    {1, "gfx/ani/1.png", "Fehler beim laden von Grafiken ani2!"},
    {2, "gfx/ani/2.png", "Fehler beim laden von Grafiken ani3!"},
    {3, "gfx/ani/3.png", "Fehler beim laden von Grafiken ani4!"},
    {4, "gfx/ani/4.png", "Fehler beim laden von Grafiken ani5!"},
    {5, "gfx/ani/5.png", "Fehler beim laden von Grafiken ani6!"},
    {6, "gfx/ani/6.png", "Fehler beim laden von Grafiken ani7!"},
    {7, "gfx/ani/7.png", "Fehler beim laden von Grafiken ani8!"},
    {8, "gfx/ani/8.png", "Fehler beim laden von Grafiken ani9!"},
    {9, "gfx/ani/9.png", "Fehler beim laden von Grafiken ani10!"},
    {10, "gfx/ani/10.png", "Fehler beim laden von Grafiken ani11!"},
    {11, "gfx/ani/11.png", "Fehler beim laden von Grafiken ani12!"},
    {12, "gfx/ani/12.png", "Fehler beim laden von Grafiken ani13!"},
    {13, "gfx/ani/13.png", "Fehler beim laden von Grafiken ani14!"},
    {103, "gfx/ani/blankmed.png", "Fehler beim laden von grafik blank"},
    {17, "gfx/ani/respinsmall.png", "Fehler beim laden von Grafiken 16!"},
    {78, "gfx/borders/1.png", "Fehler beim laden von Grafiken border 1!"},
    {79, "gfx/borders/2.png", "Fehler beim laden von Grafiken border 2!"},
    {80, "gfx/borders/3.png", "Fehler beim laden von Grafiken border 3!"},
    {81, "gfx/borders/4.png", "Fehler beim laden von Grafiken border 4!"},
    {82, "gfx/borders/5.png", "Fehler beim laden von Grafiken border 5!"},
    {83, "gfx/borders/6.png", "Fehler beim laden von Grafiken border 6!"},
    {84, "gfx/borders/7.png", "Fehler beim laden von Grafiken border 7!"},
    {85, "gfx/borders/8.png", "Fehler beim laden von Grafiken border 8!"},
    {86, "gfx/borders/9.png", "Fehler beim laden von Grafiken border 9!"},
    {87, "gfx/borders/10.png", "Fehler beim laden von Grafiken border 10!"},
    {98, "Gfx/Powers/2.png", "Fehler beim laden von Grafiken p2!"},
    {99, "Gfx/Powers/3.png", "Fehler beim laden von Grafiken p3!"},
    {100, "Gfx/Powers/4.png", "Fehler beim laden von Grafiken p4!"},
    {101, "Gfx/Powers/5.png", "Fehler beim laden von Grafiken p5!"},
    {15, "Gfx/rahmen_innen.jpg", "Fehler beim laden von Grafiken a2!"},
    {19, nullptr, "Fehler beim laden von Grafiken 16!"},
    {21, "Gfx/risiko/0.png", "Fehler beim laden von Grafiken b0!"},
    {22, "Gfx/risiko/1.png", "Fehler beim laden von Grafiken b1!"},
    {23, "Gfx/risiko/2.png", "Fehler beim laden von Grafiken b2!"},
    {24, "Gfx/risiko/3.png", "Fehler beim laden von Grafiken b3!"},
    {25, "Gfx/risiko/4.png", "Fehler beim laden von Grafiken b4!"},
    {26, "Gfx/risiko/5.png", "Fehler beim laden von Grafiken b5!"},
    {27, "Gfx/risiko/6.png", "Fehler beim laden von Grafiken b6!"},
    {28, "Gfx/risiko/7.png", "Fehler beim laden von Grafiken b7!"},
    {29, "Gfx/risiko/8.png", "Fehler beim laden von Grafiken b8!"},
    {30, "Gfx/risiko/9.png", "Fehler beim laden von Grafiken b9!"},
    {31, "Gfx/risiko/10.png", "Fehler beim laden von Grafiken b10!"},
    {32, "Gfx/risiko/11.png", "Fehler beim laden von Grafiken b11"},
    {33, "Gfx/risiko/12.png", "Fehler beim laden von Grafiken b12!"},
    {34, "Gfx/risiko/13.png", "Fehler beim laden von Grafiken b13!"},
    {35, "Gfx/risiko/14.png", "Fehler beim laden von Grafiken b14!"},
    {36, "Gfx/risiko/15.png", "Fehler beim laden von Grafiken b15!"},
    {37, "Gfx/risiko/risikoleiter.png", "Fehler beim laden von Grafiken b16!"},
    {64, "Gfx/minigame/minigame1.jpg", "Fehler beim laden von Grafiken d2!"},
    {65, "Gfx/minigame/minigame2.jpg", "Fehler beim laden von Grafiken d3!"},
    {66, "Gfx/minigame/minigame3.jpg", "Fehler beim laden von Grafiken d4!"},
    {67, "Gfx/minigame/minigame4.jpg", "Fehler beim laden von Grafiken d5!"},
    {68, "Gfx/minigame/minigame5.jpg", "Fehler beim laden von Grafiken d6!"},
    {69, "Gfx/minigame/minigame6.jpg", "Fehler beim laden von Grafiken d7!"},
    {70, "Gfx/minigame/minigame7.jpg", "Fehler beim laden von Grafiken d8!"},
    {71, "Gfx/minigame/minigame8.jpg", "Fehler beim laden von Grafiken d9!"},
    {72, "Gfx/minigame/minigame9.jpg", "Fehler beim laden von Grafiken d0!"},
    {73, "Gfx/minigame/minigame10.jpg", "Fehler beim laden von Grafiken d10!"},
    {74, "Gfx/minigame/minigame11.jpg", "Fehler beim laden von Grafiken d11!"},
    {75, "Gfx/minigame/minigame12.jpg", "Fehler beim laden von Grafiken d12!"},
    {60, "Gfx/overlay.png", "Fehler beim laden von Grafiken e2!"},
    {59, "Gfx/maus.png", "Fehler beim laden von Grafik Maus!"},
    {89, "Gfx/particle/particle_fire.png", "Fehler beim laden von Grafiken parikel 1!"},
    {90, "Gfx/particle/particle_flare.png", "Fehler beim laden von Grafiken parikel 2!"},
    {91, "Gfx/particle/particle_yellow.png", "Fehler beim laden von Grafiken parikel 3!"},
    {92, "Gfx/particle/particle_fire1.png", "Fehler beim laden von Grafiken parikel 4!"},
    {93, "Gfx/particle/particle_fire2.png", "Fehler beim laden von Grafiken parikel 5!"},
    {94, "Gfx/bigwin.png", "Fehler beim laden von Grafiken bigwin 1 !"},
    {96, "Gfx/bigwin_window.png", "Fehler beim laden von Grafiken bigwin 2 !"},
    {97, "Gfx/bigwin_window2.png", "Fehler beim laden von Grafiken bigwin 3 !"},
    {63, "Gfx/highscore.png", "Fehler beim laden von Grafiken highscore !"},
};

// Rows of the graphic table after which sizes are set: the first 16 rows
// (symbols, blank, respin), then the ten borders.
constexpr size_t kSymbolRows = 16;
// Counts rows, not graphic numbers: 16 symbol rows and ten borders. A row added or removed above
// either mark must move that mark and any later one, or the sizes are set before all the sprites
// they name are loaded.
constexpr size_t kBorderRowsEnd = 26;

// One size for symbols 0 to 13, the blank 103 and borders 78 to 87, so a change here resizes them
// all alike. Graphic 17 is among the symbol rows but is not given this size.
void SizeSymbolCell(int32_t number) { SetSpriteSize(number, 200, 160); }

}  // namespace

// The caller gets the table itself, not a copy; it is constant data that lasts as long as the
// program. The row count comes back through the parameter, as a bare pointer cannot carry it.
const AssetRow* FontTable(size_t& count) {
  count = std::size(kFonts);
  return kFonts;
}
const AssetRow* SoundTable(size_t& count) {
  count = std::size(kSounds);
  return kSounds;
}
// The row of graphic 19 comes out with a null file, so a caller that walks this table must ask
// PaytableGraphicFile for that name before using it as a text.
const AssetRow* GraphicTable(size_t& count) {
  count = std::size(kGraphics);
  return kGraphics;
}

// Only language 0 gets the first picture; every other value, negative ones included, falls to the
// second.
const char* PaytableGraphicFile(int32_t language) {
  return language == 0 ? "Gfx/punktetabelle.jpg" : "Gfx/punktetabelle2.jpg";
}

// Keeps the closing separator, so a file name can be joined on directly: "Gfx/Font/tahoma.tf"
// gives "Gfx/Font/". Either slash counts, and a bare file name gives an empty folder.
std::string FolderPart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

SpriteObject* LoadGraphicFile(int32_t number, const std::string& fileName) {
  std::vector<uint8_t> data;
  // An empty file counts as a missing one, so the decoder is never handed zero bytes. The buffer
  // is freed on return, so the sprite must not hold on to a pointer into it.
  if (!plat::ReadFile(fileName, data) || data.empty()) return nullptr;
  return LoadSpriteFromMemory(number, data.data(), data.size());
}

// A font file is read once, however many fonts use it (fonts 7 to 9 share
// one, and the title and the main screen each load all five): later fonts of
// the same file copy the first reading.
FontObject* LoadFontFile(int32_t number, const std::string& fileName) {
  const std::string folder = FolderPart(fileName);
  plat::FileIdentity file;
  // A file that cannot be identified is no failure in itself: the font is then read in the
  // ordinary way, and its reading is neither looked up nor kept.
  const bool identified = plat::IdentifyFile(fileName, file);
  if (identified)
    if (const FontData* reading = FindFontReading(file, folder)) return CreateFontFromReading(number, *reading);
  std::vector<uint8_t> data;
  if (!plat::ReadFile(fileName, data) || data.empty()) return nullptr;
  FontObject* font = LoadFontFromMemory(number, data.data(), data.size(), folder);
  // Kept only after a good load, so a broken file leaves nothing behind and is read again on the
  // next try. On a first start font 7 reads and keeps its file, and fonts 8 and 9 return early
  // with copies.
  if (font && identified) KeepFontReading(file, folder, font->data);
  return font;
}

void LoadFonts() {
  for (const AssetRow& row : kFonts)
    FatalErrorExit(LoadFontFile(row.number, row.file) != nullptr, row.failure);
  // A second pass, reached once all five fonts exist, because the alignment is set by font number.
  for (const AssetRow& row : kFonts) SetFontAlign(row.number, 0, 0.5f);
}

void LoadSounds() {
  for (const AssetRow& row : kSounds)
  {
    // Checked by validity: a load under number 0 would return 0 on success.
    plat::LoadSoundFile(row.number, row.file);
    FatalErrorExit(plat::IsSoundValid(row.number), row.failure);
  }
}

// The sprite is used right after the check without another test for null, so this relies on
// FatalErrorExit not returning when its condition is false.
void LoadGraphicOrDie(int32_t number, const std::string& fileName, const std::string& failure) {
  SpriteObject* sprite = LoadGraphicFile(number, fileName);
  FatalErrorExit(sprite != nullptr, failure);
  // A sprite holds a list of frames, so the file name and failure text go to the texture of each
  // one, not just the first.
  for (const SpriteFrame& f : sprite->frames) plat::SetTextureSource(f.Texture(), fileName, failure);
}

void LoadGraphics() {
  for (size_t i = 0; i < std::size(kGraphics); ++i) {
    const AssetRow& row = kGraphics[i];
    // The language is read at this moment: changing it later leaves graphic 19 as it is until the
    // picture is loaded again.
    const char* file = row.file ? row.file : PaytableGraphicFile(Game.Language);
    LoadGraphicOrDie(row.number, file, row.failure);
    // i + 1 is the number of rows loaded so far. At i = 15 graphic 17 has just come in, and with
    // it all of 0 to 13 and 103, which can now be sized by number.
    if (i + 1 == kSymbolRows) {
      for (int32_t n = 0; n <= 13; ++n) SizeSymbolCell(n);
      SizeSymbolCell(103);
    } else if (i + 1 == kBorderRowsEnd) {
      // Reached at i = 25, straight after border 87 has loaded.
      for (int32_t n = 78; n <= 87; ++n) SizeSymbolCell(n);
    }
  }
}

}  // namespace zv
