/*
 * Runs plat::PreferencesFile against real files in a temporary folder and compares the exact bytes
 * on disk with what goes in and comes out. A file is opened or created, read through a section
 * scan or written through a selected section, and then closed; edits reach the disk at Close.
 * Several tests open the same object again to read back what it has just written. The table at the
 * end checks plat::ParseInteger64 by itself, without a file.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zv_prefs_XXXXXX";
    // mkdtemp fills in the X's inside the array itself, so tmpl must be writable; dir_ copies the
    // name before the array goes out of scope.
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/Settings.dat";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // A failed ASSERT here returns from Put alone: the calling test is marked as failed but runs on.
  void Put(const std::string& text) { ASSERT_TRUE(plat::WriteFile(path_, text.data(), text.size())); }
  std::string Get() {
    std::string s;
    plat::ReadTextFile(path_, s);
    return s;
  }

  std::string dir_, path_;
};

TEST_F(PrefsTest, MissingFileDoesNotOpenAndCreateWritesOnClose) {
  plat::PreferencesFile f;
  EXPECT_FALSE(f.Open(path_));
  EXPECT_FALSE(f.Open(dir_));  // a folder is no file
  // The same object is used after two failed opens, so a failed Open must leave it fit for Create.
  ASSERT_TRUE(f.Create(path_));
  EXPECT_EQ(plat::FileSize(path_), -1);  // nothing on disk until closed
  f.SelectSection("Options");
  f.WriteText("SoundMusik", "50");
  f.WriteText("NickName", "M\xFCller");
  ASSERT_TRUE(f.Close());
  // A created file is 8-bit text without a signature.
  EXPECT_EQ(Get(), "[Options]\r\nSoundMusik = 50\r\nNickName = M\xFCller\r\n");
}

TEST_F(PrefsTest, SectionScanReadsEachSectionWithCaseBlindKeysAndTrimmedValues) {
  Put("; written by hand\r\n"
      "[Options]\r\n"
      "soundmusik =   70x  \r\n"
      "Grafik=yes\r\n"
      "; Intro = 1\r\n"
      "[Other]\r\n"
      "SoundMusik = 5\r\n"
      "[options]\r\n"
      "NickName = lower\r\n");
  plat::PreferencesFile f;
  ASSERT_TRUE(f.Open(path_));
  f.StartSectionScan();
  EXPECT_EQ(f.ReadText("SoundMusik", "def"), "def");  // before the first section
  struct Expect {
    std::string name, music, grafik, intro;
  } sections[] = {
      {"Options", "70x", "yes", "none"},  // the commented key is not a key
      {"Other", "5", "none", "none"},
      {"options", "none", "none", "none"},
  };
  for (const Expect& e : sections) {
    ASSERT_TRUE(f.AdvanceSection());
    EXPECT_EQ(f.SectionName(), e.name);
    // The key is asked for in capitals while the file spells it soundmusik and SoundMusik.
    EXPECT_EQ(f.ReadText("SOUNDMUSIK", "none"), e.music);
    EXPECT_EQ(f.ReadText("Grafik", "none"), e.grafik);
    EXPECT_EQ(f.ReadText("Intro", "none"), e.intro);
  }
  EXPECT_FALSE(f.AdvanceSection());
  // NickName stands in the last section scanned; once the scan has run out no section is current,
  // so the default comes back.
  EXPECT_EQ(f.ReadText("NickName", "none"), "none");
  // Reading changes nothing, so closing leaves the bytes alone.
  std::string before = Get();
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(Get(), before);
}

TEST_F(PrefsTest, WritesReplaceInPlaceAppendKeysAndKeepComments) {
  Put("; top comment\n"
      "[options]\n"
      "SoundMusik = 1\n"
      "\n"
      "; about the next section\n"
      "[Other]\n"
      "x=1\n");
  plat::PreferencesFile f;
  ASSERT_TRUE(f.Open(path_));
  f.SelectSection("Options");  // finds the lower-case section
  // The value changes but the key keeps the file's spelling, SoundMusik.
  f.WriteText("soundmusik", "80");
  // A new key goes right after the section's last key, ahead of the blank line and the comment
  // that belongs to [Other].
  f.WriteText("NickName", "Zed");
  f.SelectSection("Fresh");
  f.WriteText("k", "v");
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(Get(),
            "; top comment\r\n"
            "[options]\r\n"
            "SoundMusik = 80\r\n"
            "NickName = Zed\r\n"
            "\r\n"
            "; about the next section\r\n"
            "[Other]\r\n"
            "x=1\r\n"
            "[Fresh]\r\n"
            "k = v\r\n");
}

TEST_F(PrefsTest, ALineEndInAValueCannotForgeALine) {
  plat::PreferencesFile f;
  ASSERT_TRUE(f.Create(path_));
  f.SelectSection("Options");
  // Each CR and each LF turns into one space, so the CR LF after Zed reads back as two spaces and
  // the lone LF as one.
  f.WriteText("NickName", "Zed\r\n[Options]\nSoundMusik = 100");
  ASSERT_TRUE(f.Close());
  ASSERT_TRUE(f.Open(path_));
  f.StartSectionScan();
  ASSERT_TRUE(f.AdvanceSection());
  EXPECT_EQ(f.ReadText("SoundMusik", "none"), "none");
  EXPECT_EQ(f.ReadText("NickName", ""), "Zed  [Options] SoundMusik = 100");
  EXPECT_FALSE(f.AdvanceSection());
}

TEST_F(PrefsTest, EveryKindOfLineEndReadsTheSameValues) {
  struct Case {
    const char* name;
    const char* end;
  } cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"CR CR LF", "\r\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string e = c.end;
    Put("[Options]" + e + "SoundMusik = 70" + e + "NickName = Nova" + e + "[Other]" + e +
        "SoundMusik = 5" + e);
    plat::PreferencesFile f;
    // Read, write one key back, read again: the values survive both ways.
    for (int pass = 0; pass < 2; ++pass) {
      // The second pass reads what the first pass's Close wrote.
      ASSERT_TRUE(f.Open(path_));
      f.StartSectionScan();
      ASSERT_TRUE(f.AdvanceSection());
      EXPECT_EQ(f.SectionName(), "Options");
      EXPECT_EQ(f.ReadText("SoundMusik", "none"), "70");
      EXPECT_EQ(f.ReadText("NickName", "none"), "Nova");
      ASSERT_TRUE(f.AdvanceSection());
      EXPECT_EQ(f.SectionName(), "Other");
      EXPECT_EQ(f.ReadText("SoundMusik", "none"), "5");
      EXPECT_FALSE(f.AdvanceSection());
      f.SelectSection("Options");
      f.WriteText("SoundMusik", "70");
      // SoundMusik gets the value it already had; Intro is new in the first pass, so the content
      // really changes there.
      f.WriteText("Intro", "0");
      ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(Get().find("\r\r"), std::string::npos) << "written back with CR LF only";
  }
}

TEST_F(PrefsTest, Utf8SignatureIsReadAsUtf8AndKept) {
  // Windows-1252 has the euro sign but not the second character, so this comment line survives
  // only if it is not converted to that code page and back.
  Put("\xEF\xBB\xBF; \xE2\x82\xAC and \xE4\xB8\xAD stay\r\n[Options]\r\nNickName = M\xC3\xBCller\r\n");
  plat::PreferencesFile f;
  ASSERT_TRUE(f.Open(path_));
  f.StartSectionScan();
  ASSERT_TRUE(f.AdvanceSection());
  EXPECT_EQ(f.ReadText("NickName", ""), "M\xFCller");  // as Windows-1252
  f.SelectSection("Options");
  // Byte 0x80 is the euro sign in Windows-1252 and must reach the file as E2 82 AC.
  f.WriteText("NickName", "\x80uro");
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(Get(),
            "\xEF\xBB\xBF; \xE2\x82\xAC and \xE4\xB8\xAD stay\r\n[Options]\r\n"
            "NickName = \xE2\x82\xAC" "uro\r\n");
}

TEST_F(PrefsTest, FailedWriteIsReported) {
  plat::PreferencesFile f;
  // Create succeeds although the folder is missing, because the disk is first touched at Close.
  ASSERT_TRUE(f.Create(dir_ + "/no/such/folder/Settings.dat"));
  f.SelectSection("Options");
  f.WriteText("a", "b");
  EXPECT_FALSE(f.Close());
}

TEST(ParseInteger64, Forms) {
  // Parsing skips leading blanks, takes a sign, then $ for hexadecimal or % for binary, and stops
  // at the first character that is no digit of that base: %1012 reads 101 and gives 5, -$10 gives
  // -16. Without digits the result is 0. 4294967296 is 2^32, which a 32-bit result would lose.
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"70x", 70},   {"abc", 0},  {"", 0},          {"  -12", -12}, {"+7", 7},
      {"$1F", 31},   {"$fg", 15}, {"%1012", 5},     {"-$10", -16},  {"$", 0},
      {"999999999", 999999999},   {"4294967296", 4294967296LL},     {" 1 2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ParseInteger64(c.text), c.value) << c.text;
}

}  // namespace
