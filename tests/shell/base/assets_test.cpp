/*
 * Checks how the game's graphics, fonts and sounds are loaded from the folder named by
 * ZV_DATA_DIR, and how loading ends when a file is missing or damaged. Successful loads run in the
 * test process and are inspected through the sprite and font registries. Loads that must fail run
 * in a child process against a temporary mirror of the folder, where the fatal box is printed to
 * stderr and matched there. The data root, the registries and Game are shared by the whole
 * process, so the fixture resets them around a test, and a test sets the data root before it loads
 * or replaces files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/assets.h"
#include "shell/base/game_record.h"
#include "shell/base/services.h"
#include "support/media_maker.h"
#include "tools/assetgen/font_writer.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

// An unset variable gives an empty string, because a std::string must not be built from a null
// pointer; SetUp turns the empty result into a failure.
std::string DataDir() {
  const char* d = std::getenv("ZV_DATA_DIR");
  return d ? d : "";
}

// A temporary mirror of the data folder (files linked, not copied) without
// the files whose data-relative paths match `leaveOut` case-insensitively.
class DataMirror {
 public:
  // The iterator visits a folder before its contents, so the target folder exists by the time a
  // link is put in it. A leaveOut entry that matches nothing has no effect and raises no error.
  explicit DataMirror(const std::vector<std::string>& leaveOut) {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array rather than
    // a string literal.
    char tmpl[] = "/tmp/zv_assets_XXXXXX";
    root_ = mkdtemp(tmpl);
    const fs::path src = DataDir();
    for (const auto& e : fs::recursive_directory_iterator(src)) {
      const fs::path rel = fs::relative(e.path(), src);
      if (e.is_directory()) {
        fs::create_directories(root_ / rel);
        continue;
      }
      bool skip = false;
      for (const std::string& out : leaveOut) skip = skip || Same(rel.string(), out);
      // The link stores e.path() as it stands, and a relative target is resolved from the link's
      // own folder, so ZV_DATA_DIR has to be an absolute path.
      if (!skip) fs::create_symlink(e.path(), root_ / rel);
    }
  }
  // remove_all deletes the links themselves and does not follow them, so the real data files stay.
  // The error_code overload keeps a file system error from throwing out of the destructor.
  ~DataMirror() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Root() const { return root_.string(); }
  // Replaces a file with the given bytes.
  void Put(const std::string& rel, const std::vector<uint8_t>& bytes) {
    // The path is resolved through the data root in force and not through root_, so
    // SetDataRoot(Root()) has to be called before Put.
    const fs::path p = plat::ResolvePath(rel);
    // The link must go first: opening it with "wb" would follow it and truncate the real data
    // file.
    fs::remove(p);
    FILE* f = std::fopen(p.c_str(), "wb");
    // With no bytes the file is still created, with length zero, which is how the tests make an
    // empty file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

 private:
  static bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so bytes above 127 need the cast to
    // unsigned char where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }
  fs::path root_;
};

class AssetsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no test goes on with an empty data
  // path.
  void SetUp() override {
    ASSERT_FALSE(DataDir().empty()) << "ZV_DATA_DIR is not set";
    ResetSpriteLayer();
    ResetFontRegistry();
    Game = GameRecord{};
  }
  // A mirror made in the test body is already deleted when this runs, so the root is pointed back
  // at the real folder.
  void TearDown() override {
    plat::SetDataRoot(DataDir());
    ResetSpriteLayer();
    ResetFontRegistry();
  }
};

// The fatal box shows up on stderr as "title: text". The expected texts are
// matched as regular expressions; none holds a character special there but
// ".", which matches itself too.
void PrintBoxes() {
  // EXPECT_EXIT matches only what the child writes to stderr, so tests call this inside the
  // child's statement, before the load that should fail.
  plat::SetMessageBoxHook([](const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
  });
}

// Either kind of slash counts and stays in the result: "a/b\c.tf" gives "a/b\", and a bare file
// name gives an empty folder.
TEST(AssetPaths, FolderPartEndsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {{"Gfx/Font/tahoma.tf", "Gfx/Font/"},
               {"Gfx\\Font\\tahoma.tf", "Gfx\\Font\\"},
               {"a/b\\c.tf", "a/b\\"},
               {"tahoma.tf", ""}};
  for (const Case& c : cases) EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

TEST(AssetTables, SizesAndTheSameFileTwice) {
  size_t fonts = 0, sounds = 0, graphics = 0;
  FontTable(fonts);
  const AssetRow* s = SoundTable(sounds);
  GraphicTable(graphics);
  EXPECT_EQ(fonts, 5u);
  EXPECT_EQ(sounds, 26u);
  EXPECT_EQ(graphics, 72u);
  // The indexes are row positions, not sound numbers: rows 6 and 8 name the same file, which is
  // therefore loaded under two numbers.
  EXPECT_STREQ(s[6].file, s[8].file);  // sounds 19 and 21
}

TEST_F(AssetsTest, AllGraphicsLoadWithTheirDrawingSizes) {
  plat::SetDataRoot(DataDir());
  LoadGraphics();
  size_t count = 0;
  const AssetRow* rows = GraphicTable(count);
  for (size_t i = 0; i < count; ++i) {
    SpriteObject* s = SpriteById(rows[i].number);
    ASSERT_NE(s, nullptr) << rows[i].number;
    const int n = rows[i].number;
    // Numbers up to 13, 78 to 87 and 103 are drawn at a fixed 200 by 160, whatever their picture
    // measures. The others, 14 for example, take the width of their own first frame.
    const bool cell = n <= 13 || n == 103 || (n >= 78 && n <= 87);
    if (cell) {
      EXPECT_FLOAT_EQ(s->width, 200) << n;
      EXPECT_FLOAT_EQ(s->height, 160) << n;
    } else {
      EXPECT_FLOAT_EQ(s->width, static_cast<float>(GetSpriteFrameWidth(n, 0))) << n;
    }
  }
  // This equals the row count of the graphic table, so a load that registered an extra sprite
  // would fail here even though each row's sprite was found.
  EXPECT_EQ(Sprites.sprites.size(), 72u);
}

TEST_F(AssetsTest, FontsLoadAndAreCentredVertically) {
  plat::SetDataRoot(DataDir());
  LoadFonts();
  for (int32_t n = 7; n <= 11; ++n) {
    FontObject* f = GetTextObject(n);
    ASSERT_NE(f, nullptr) << n;
    EXPECT_FLOAT_EQ(f->alignX, 0) << n;
    EXPECT_FLOAT_EQ(f->alignY, 0.5f) << n;
    EXPECT_GT(GetTextWidth(n, "Zorvane", 1), 0) << n;
    EXPECT_GT(GetTextHeight(n, "Zorvane", 1), 0) << n;
    EXPECT_NE(f->data->quad, 0) << n;
  }
  // Fonts 7 and 8 come from the same file, so differing pointers show that the glyph data is not
  // shared between them, although their texture is.
  EXPECT_NE(GetTextObject(7)->data, GetTextObject(8)->data) << "each load has its own glyphs";
}

// Fonts 7 to 9 share one file, and the title screen loads all five and frees
// them before the main screen loads them again: each file is read, and its
// glyph image decoded, once. Each font keeps glyph tables of its own.
TEST_F(AssetsTest, AFontFileIsReadOnceHoweverManyFontsUseIt) {
  plat::SetDataRoot(DataDir());
  LoadFonts();
  // The font is looked up at each call, so after the reload below the same lambda reads the new
  // font objects and not freed ones.
  auto texture = [](int32_t n) { return GetTextObject(n)->data->texture; };
  EXPECT_EQ(texture(8), texture(7));
  EXPECT_EQ(texture(9), texture(7));
  EXPECT_NE(texture(10), texture(7));
  // The ids are copied out before the fonts are freed. Finding the same ids after the second
  // LoadFonts shows that the textures outlived the fonts that used them.
  const plat::TextureId first[] = {texture(7), texture(10), texture(11)};
  for (int32_t n = 7; n <= 11; ++n) FreeFont(n);
  LoadFonts();
  EXPECT_EQ(texture(7), first[0]);
  EXPECT_EQ(texture(10), first[1]);
  EXPECT_EQ(texture(11), first[2]);
  for (int32_t n = 7; n <= 11; ++n) EXPECT_GT(GetTextWidth(n, "Zorvane", 1), 0) << n;
}

TEST_F(AssetsTest, FileLoadersGiveNothingForMissingEmptyOrForeignFiles) {
  DataMirror data({});
  plat::SetDataRoot(data.Root());
  data.Put("Gfx/overlay.png", {});
  data.Put("Gfx/maus.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  data.Put("Gfx/Font/tahoma.tf", {});
  EXPECT_EQ(LoadGraphicFile(1, "Gfx/nothing.png"), nullptr);
  EXPECT_EQ(LoadGraphicFile(1, "Gfx/overlay.png"), nullptr);
  EXPECT_EQ(LoadGraphicFile(1, "Gfx/maus.png"), nullptr);
  EXPECT_NE(LoadGraphicFile(1, "GFX/HIGHSCORE.PNG"), nullptr) << "names ignore case";
  EXPECT_EQ(LoadFontFile(7, "Gfx/Font/nothing.tf"), nullptr);
  EXPECT_EQ(LoadFontFile(7, "Gfx/Font/tahoma.tf"), nullptr);
  // A font with a single glyph row and nothing else is enough to load. The row's first value, 65,
  // is the slot in which the glyph is found below.
  data.Put("Gfx/Font/tiny.tf", assetgen::WriteBinaryFont({}, {{65, 0, 0, 9, 20, 0, 0, 1, 1}}, {}));
  FontObject* f = LoadFontFile(-1, "Gfx/Font/tiny.tf");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->data->glyphs[65], nullptr);
}

TEST_F(AssetsTest, MissingFileEndsTheGameWithItsRowsText) {
  // In the threadsafe style the child starts the test program again and runs this test from the
  // top to the same EXPECT_EXIT, so the setup before it, the mirror included, is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* removed;  // data-relative path
    // Decides which paytable picture is needed: 1 loads punktetabelle2.jpg and 0 loads
    // punktetabelle.jpg. Both fail with the same text, so the language must fit the removed file
    // or the load succeeds.
    int32_t language;
    const char* box;      // what the fatal box says
  } cases[] = {
      {"gfx/ani/0.png", 0, "Fehler beim laden von Grafiken ani0 !\n"},
      {"gfx/ani/1.png", 0, "Fehler beim laden von Grafiken ani2!\n"},
      {"gfx/ani/blankmed.png", 0, "Fehler beim laden von grafik blank\n"},
      {"gfx/borders/10.png", 0, "Fehler beim laden von Grafiken border 10!\n"},
      {"Gfx/rahmen_innen.jpg", 0, "Fehler beim laden von Grafiken a2!\n"},
      {"Gfx/punktetabelle2.jpg", 1, "Fehler beim laden von Grafiken 16!\n"},
      {"Gfx/punktetabelle.jpg", 0, "Fehler beim laden von Grafiken 16!\n"},
      {"Gfx/risiko/11.png", 0, "Fehler beim laden von Grafiken b11\n"},
      {"Gfx/minigame/minigame9.jpg", 0, "Fehler beim laden von Grafiken d0!\n"},
      {"Gfx/maus.png", 0, "Fehler beim laden von Grafik Maus!\n"},
      {"Gfx/particle/particle_fire.png", 0, "Fehler beim laden von Grafiken parikel 1!\n"},
      {"Gfx/highscore.png", 0, "Fehler beim laden von Grafiken highscore !\n"},
      {"Gfx/Font/tahoma.tf", 0, "Can't open Font tahoma.tf\n"},
      {"Gfx/Font/zorvane40.tf", 0, "Can't open Font zorvane40.tf\n"},
      {"Gfx/Font/tahoma64.tf", 0, "Can't open Font tahoma64.tf\n"},
  };
  for (const Case& c : cases) {
    DataMirror data({c.removed});
    // The fatal path exits with code 0. A load that wrongly succeeds reaches exit(3) and fails on
    // the code as well as on the text. The hook and the language are set in the child, so the
    // parent's state does not change between cases.
    EXPECT_EXIT(
        {
          plat::SetDataRoot(data.Root());
          PrintBoxes();
          Game.Language = c.language;
          LoadFonts();
          LoadGraphics();
          std::fprintf(stderr, "no fatal exit\n");
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), std::string("Fehler: ") + c.box)
        << c.removed;
  }
}

// Only the screen keeps a copy of a picture read from a file; a later screen
// reads the file again, and with the file gone by then the game ends with
// the picture's own text.
TEST_F(AssetsTest, APictureALaterScreenNeedsIsReadAgainOrEndsWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DataMirror data({});
  plat::SetDataRoot(data.Root());
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(StartPlatformServices());
  ASSERT_TRUE(plat::OpenAppWindow(0, 0, 0, 64, 64, "assets", plat::WindowHidden));
  // Closing the screen drops its copies of the pictures, which forces the next draw to fetch them
  // again. The first call has no screen to close yet.
  auto reopen = [] {
    plat::CloseScreen();
    return plat::OpenScreen(0, 64, 64);
  };
  auto drawn = [] {
    plat::BeginScene();
    DrawSprite(59, 0, 0, 255);
    plat::Image shot;
    plat::ReadScreen(shot);
    return shot.rgba;
  };
  ASSERT_TRUE(reopen());
  LoadGraphicOrDie(59, "Gfx/maus.png", "Fehler beim laden von Grafik Maus!");
  EXPECT_FALSE(plat::TextureKeepsPixels(SpriteById(59)->frames[0].Texture()));
  const std::vector<uint8_t> first = drawn();
  // A buffer of nothing but zeros would make the later comparison meaningless, so the first
  // drawing must hold something else.
  ASSERT_NE(first, std::vector<uint8_t>(first.size(), 0)) << "the pointer is drawn";
  ASSERT_TRUE(reopen());
  EXPECT_EQ(drawn(), first) << "read again from its file";

  fs::remove(fs::path(data.Root()) / "Gfx/maus.png");
  // Without a new screen the old one would still have its copy, and the draw below would not need
  // the removed file.
  ASSERT_TRUE(reopen());
  EXPECT_EXIT(
      {
        PrintBoxes();
        drawn();
        std::fprintf(stderr, "no fatal exit\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "Fehler: Fehler beim laden von Grafik Maus!\n");
  ClosePlatformServices();
}

// A JPEG is decoded only when first drawn, but its picture data is read
// through at load: damaged data still ends the load there, with the first
// damaged file's text.
TEST_F(AssetsTest, ADamagedJpegEndsTheLoadWithItsRowsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The file's bytes with an end marker in the middle of its picture data,
  // and cut off there.
  auto damaged = [](const char* file, bool cut) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadFile(file, bytes)) << file;
    size_t scan = 0;
    // Starts behind the two-byte start marker and stops at the first FF DA, the JPEG marker that
    // opens the picture data. Testing i + 1 against the size keeps the second read in range.
    for (size_t i = 2; i + 1 < bytes.size() && !scan; ++i)
      if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) scan = i;
    // Halfway between that marker and the end of the file: with scan at 600 and 1000 bytes, middle
    // is 800. Cutting keeps bytes 0 to 799, while the other way overwrites bytes 800 and 801 and
    // leaves the length unchanged.
    const size_t middle = scan + (bytes.size() - scan) / 2;
    if (cut) {
      bytes.resize(middle);
    } else {
      bytes[middle] = 0xFF;
      bytes[middle + 1] = 0xD9;
    }
    return bytes;
  };
  struct Case {
    // The expected text follows the load order, not the order in this list: with minigame9 and
    // minigame5 both damaged, the box shows d6, the text of minigame5, because that one is loaded
    // first.
    std::vector<const char*> damagedFiles;
    bool cut;
    const char* box;
  } cases[] = {
      {{"Gfx/rahmen_innen.jpg"}, true, "Fehler beim laden von Grafiken a2!\n"},
      {{"Gfx/punktetabelle.jpg"}, false, "Fehler beim laden von Grafiken 16!\n"},
      {{"Gfx/minigame/minigame9.jpg", "Gfx/minigame/minigame5.jpg"}, false,
       "Fehler beim laden von Grafiken d6!\n"},
      {{"Gfx/minigame/minigame12.jpg"}, true, "Fehler beim laden von Grafiken d12!\n"},
  };
  for (const Case& c : cases) {
    DataMirror data({});
    plat::SetDataRoot(data.Root());  // the mirror's links are replaced, not the files
    // damaged() reads the original bytes through the mirror's link before Put removes that link,
    // so the source is still intact at that point.
    for (const char* file : c.damagedFiles) data.Put(file, damaged(file, c.cut));
    EXPECT_EXIT(
        {
          PrintBoxes();
          LoadFonts();
          LoadGraphics();
          std::fprintf(stderr, "no fatal exit\n");
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), std::string("Fehler: ") + c.box)
        << c.damagedFiles[0];
  }
}

// A JPEG keeps its file's bytes until it is drawn, so a screen first opened
// after its file is gone still shows it, pixel for pixel as decoded.
TEST_F(AssetsTest, AJpegNotDrawnYetNeedsNoFileToBeDrawn) {
  DataMirror data({});
  plat::SetDataRoot(data.Root());
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(StartPlatformServices());
  ASSERT_TRUE(plat::OpenAppWindow(0, 0, 0, 64, 64, "assets", plat::WindowHidden));
  ASSERT_TRUE(plat::OpenScreen(0, 64, 64));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile("Gfx/minigame/minigame3.jpg", bytes));
  plat::Image decoded;
  ASSERT_TRUE(plat::DecodeImage(bytes.data(), bytes.size(), decoded));
  LoadGraphicOrDie(66, "Gfx/minigame/minigame3.jpg", "Fehler beim laden von Grafiken d4!");
  // The file goes after the load but before the first draw, so the picture can only come from
  // bytes kept in memory.
  fs::remove(fs::path(data.Root()) / "Gfx/minigame/minigame3.jpg");
  plat::BeginScene();
  DrawSprite(66, 0, 0, 255);
  plat::Image shot;
  ASSERT_TRUE(plat::ReadScreen(shot));
  // Compares the top left 64 by 64 pixels, so the picture must be at least that large. Each image
  // has its own row length: for x 2, y 1 the screen offset is (64 + 2) * 4 = 264, while the
  // picture's uses decoded.width. Alpha, the fourth byte, is left out.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(shot.rgba[(static_cast<size_t>(y) * 64 + x) * 4 + k],
                  decoded.rgba[(static_cast<size_t>(y) * decoded.width + x) * 4 + k])
            << x << ", " << y;
  plat::CloseScreen();
  ClosePlatformServices();
}

TEST_F(AssetsTest, TheOtherLanguagesPaytableIsNotNeeded) {
  DataMirror data({"Gfx/punktetabelle2.jpg"});
  plat::SetDataRoot(data.Root());
  // The language is read during the load, so it is set first. This load runs in the test process
  // itself, where a fatal exit would end the whole test program.
  Game.Language = 0;
  LoadGraphics();
  ASSERT_NE(SpriteById(19), nullptr);
}

TEST_F(AssetsTest, MissingSoundEndsWithItsLoadOrderText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::SetDataRoot(DataDir());
  // Checked against the real folder before any mirror is made, since a data folder without sounds
  // would make each case fail for the wrong reason.
  if (!plat::FileExists("Sound/intro.ogg")) GTEST_SKIP() << "the data folder holds no sounds";
  // The number in the text is not a row position: two files share 1, and the numbers reach 29
  // although the table has 26 rows.
  struct Case {
    const char* removed;
    const char* box;
  } cases[] = {{"Sound/intro.ogg", "Fehler: Fehler beim laden von Sound 1!\n"},
               {"Sound/back011.ogg", "Fehler: Fehler beim laden von Sound 1!\n"},
               {"Sound/Trommel3.ogg", "Fehler: Fehler beim laden von Sound 11!\n"},
               {"Sound/ExtraWalze.ogg", "Fehler: Fehler beim laden von Sound 29!\n"}};
  for (const Case& c : cases) {
    DataMirror data({c.removed});
    EXPECT_EXIT(
        {
          plat::SetDataRoot(data.Root());
          PrintBoxes();
          plat::OpenSound();
          LoadSounds();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), std::string(c.box))
        << c.removed;
  }
}

// A sound the platform refuses (an empty file, a rate outside 8 to 192 kHz,
// a length past its limit) ends the start like a missing one.
TEST_F(AssetsTest, ARefusedSoundEndsWithItsLoadOrderText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::SetDataRoot(DataDir());
  if (!plat::FileExists("Sound/intro.ogg")) GTEST_SKIP() << "the data folder holds no sounds";
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* box;
  } cases[] = {
      {"Sound/klick.ogg", test::VorbisFile({1, 4410, 1, -1}), "Fehler: Fehler beim laden von Sound 17!\n"},
      {"Sound/back02.ogg", test::VorbisFile({2, 4410, 44100, 400 * 44100}),
       "Fehler: Fehler beim laden von Sound 3!\n"},
      {"Sound/intro.ogg", {}, "Fehler: Fehler beim laden von Sound 1!\n"},
  };
  for (const Case& c : cases) {
    DataMirror data({});
    plat::SetDataRoot(data.Root());
    // The other sounds remain links to the real files, so the box has to come from the replaced
    // one. The root was set to the mirror just before, as Put requires.
    data.Put(c.file, c.bytes);
    EXPECT_EXIT(
        {
          PrintBoxes();
          plat::OpenSound();
          LoadSounds();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), std::string(c.box))
        << c.file;
  }
}

}  // namespace
}  // namespace zv
