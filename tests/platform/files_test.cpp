// Game paths on a case-sensitive file system: separators, case-blind lookup,
// sizes and folders, whole-file writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_tree.h"

namespace plat {
namespace {

// Gives each test a small tree of its own with mixed-case names and makes it the data root, so
// that relative game paths resolve inside it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the final name in place of the X's.
    char tmpl[] = "/tmp/zv_files_XXXXXX";
    root = ::mkdtemp(tmpl);
    ::mkdir((root + "/Gfx").c_str(), 0755);
    ::mkdir((root + "/Gfx/Font").c_str(), 0755);
    // The stream is a temporary: it is closed at the end of the statement, so the content is on
    // file before a test reads it.
    std::ofstream(root + "/Gfx/Font/Tahoma.tf") << "font";
    std::ofstream(root + "/Gfx/Back.PNG") << "png!";
    oldRoot = DataRoot();
    SetDataRoot(root);
  }
  void TearDown() override {
    // The old root comes back before the tree is removed, so the data root does not point at a
    // deleted folder.
    SetDataRoot(oldRoot);
    zv::RemoveTree(root);
  }
  std::string root, oldRoot;
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCaseOrSeparator) {
  struct Case {
    const char* asked;
    const char* found;  // under the root
  };
  // Each part of the path takes the spelling found on disk. From the first part that does not
  // exist the rest is kept as asked, and ".." is kept too, not folded away.
  const Case cases[] = {
      {"Gfx/Font/Tahoma.tf", "/Gfx/Font/Tahoma.tf"},
      {"gfx/font/tahoma.tf", "/Gfx/Font/Tahoma.tf"},
      {"GFX\\FONT\\TAHOMA.TF", "/Gfx/Font/Tahoma.tf"},
      {"gfx\\back.png", "/Gfx/Back.PNG"},
      {"gfx/missing/tahoma.tf", "/Gfx/missing/tahoma.tf"},  // the rest stays as asked
      {"gfx/Font/../back.png", "/Gfx/Font/../Back.PNG"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.asked), root + c.found) << c.asked;
  EXPECT_EQ(ResolvePath(root + "/GFX/back.png"), root + "/Gfx/Back.PNG") << "absolute paths too";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFile("GFX/FONT/TAHOMA.TF", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "font");
}

TEST_F(FilesTest, SizesTellFilesFoldersAndMissingNamesApart) {
  EXPECT_EQ(FileSize("gfx/back.png"), 4);
  // A folder gives -2 and a missing name -1, so 0 is left for an empty file.
  EXPECT_EQ(FileSize("gfx"), -2);
  EXPECT_EQ(FileSize("GFX\\Font"), -2);
  EXPECT_EQ(FileSize("gfx/none.png"), -1);
  EXPECT_TRUE(FileExists("gfx/BACK.png"));
  EXPECT_FALSE(FileExists("gfx/none.png"));
  // Filled beforehand to show that a failed read empties the buffer.
  std::vector<uint8_t> bytes{1, 2};
  EXPECT_FALSE(ReadFile("gfx", bytes)) << "a folder is no file";
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, FoldersAreCreatedWithTheirParents) {
  EXPECT_TRUE(CreateFolder(root + "/Kel-Brask/Zorvane v2.5/"));
  EXPECT_EQ(FileSize(root + "/Kel-Brask/Zorvane v2.5"), -2);
  EXPECT_TRUE(CreateFolder(root + "/kel-brask")) << "an existing folder of another case counts";
  // A file stands where a parent folder would be needed, so creation fails.
  EXPECT_FALSE(CreateFolder(root + "/Gfx/Back.PNG/sub"));
}

TEST_F(FilesTest, WritesReplaceTheWholeFileAndLeaveNoTemporary) {
  const std::string text = "first version, longer";
  ASSERT_TRUE(WriteFile("gfx/out.dat", text.data(), text.size()));
  // The new text is shorter, so bytes left over from the first version would show after "2nd".
  ASSERT_TRUE(WriteFile("GFX/OUT.DAT", "2nd", 3)) << "the existing file is found and replaced";
  std::string back;
  ASSERT_TRUE(ReadTextFile("Gfx/out.dat", back));
  EXPECT_EQ(back, "2nd");
  // A null pointer is accepted with size 0 and gives an empty file.
  ASSERT_TRUE(WriteFile("gfx/empty.dat", nullptr, 0));
  EXPECT_EQ(FileSize("gfx/empty.dat"), 0);
  // Unlike CreateFolder, a write does not create missing parents.
  EXPECT_FALSE(WriteFile("gfx/no/such/folder.dat", "x", 1));
  int entries = 0;
  // Asks the system directly, without the case-blind lookup, so the names must be on disk in this
  // exact spelling.
  for (const char* n : {"/Gfx/out.dat", "/Gfx/empty.dat", "/Gfx/Back.PNG"})
    entries += ::access((root + n).c_str(), F_OK) == 0;
  EXPECT_EQ(entries, 3);
  std::string ls = "ls -a '" + root + "/Gfx' | grep -c tmp > /dev/null";
  // grep ends with a non-zero status when no line matches. ls prints bare names, so the "/tmp" in
  // the root does not count.
  EXPECT_NE(std::system(ls.c_str()), 0) << "no temporary left behind";
}

TEST(AppData, ComesFromTheEnvironment) {
  const char* old = std::getenv("APPDATA");
  // Copied, because the calls to setenv below may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  ::setenv("APPDATA", "/tmp/somewhere", 1);
  EXPECT_EQ(AppDataFolder(), "/tmp/somewhere");
  ::unsetenv("APPDATA");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  // XDG_DATA_HOME is used once APPDATA is gone.
  EXPECT_EQ(AppDataFolder(), "/tmp/xdg");
  ::unsetenv("XDG_DATA_HOME");
  if (old) ::setenv("APPDATA", saved.c_str(), 1);
}

}  // namespace
}  // namespace plat
