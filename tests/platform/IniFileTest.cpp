/*
 * Checks platform::TIniFile against files in a fresh temporary folder: defaults for what is
 * missing, a new file with mode 0600, writes only when the text changed, names matched without
 * case but kept as written, and hand-written lines kept in their order. Other tests cover integer
 * and boolean parsing, values with blanks, quotes or line breaks, CRLF line ends and a byte order
 * mark, and a read failure that throws. Writes change the text in memory, and only UpdateFile puts
 * it on disk.
 */
#include "platform/IniFile.h"

#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testing_support::FileText;
using testing_support::WriteText;

class IniFileTest : public testing::Test {
 protected:
  // Puts text into the test's file and returns its path to pass to TIniFile.
  std::filesystem::path Write(const std::string& text) {
    WriteText(path, text);
    return path;
  }

  testing_support::TemporaryFolder folder;
  // Each test object has its own TemporaryFolder, so tests never share a file.
  std::filesystem::path path = folder / "juboalert.ini";
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedWithMode0600) {
  platform::TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Account", "Email", "none"), "none");
  EXPECT_EQ(ini.ReadInteger("Config", "Cycle", 300000), 300000);
  EXPECT_TRUE(ini.ReadBool("Config", "EnableAlertMessage", true));
  EXPECT_FALSE(ini.SectionExists("Account"));

  ini.WriteString("Account", "Email", "user@example.com");
  ini.WriteInteger("Config", "Cycle", 60000);
  ini.WriteBool("Config", "EnableAlertMessage", false);
  EXPECT_TRUE(ini.UpdateFile());

  // Sections and keys come out in the order they were first written, with a boolean written as 0.
  EXPECT_EQ(FileText(path), "[Account]\nEmail=user@example.com\n[Config]\nCycle=60000\nEnableAlertMessage=0\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, WritesOnlyWhenTheContentChanged) {
  Write("[Config]\nCycle=60000\n");
  platform::TIniFile ini(path);
  ini.WriteInteger("Config", "Cycle", 60000);
  // Writing the value already stored leaves the text unchanged, so UpdateFile writes nothing and
  // returns false.
  EXPECT_FALSE(ini.UpdateFile());
  ini.WriteInteger("Config", "Cycle", 120000);
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(FileText(path), "[Config]\nCycle=120000\n");
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutCaseAndKeepTheirSpelling) {
  Write("[config]\ncycle = 120000\n");
  platform::TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Config", "Cycle", 0), 120000);
  EXPECT_TRUE(ini.ValueExists("CONFIG", "CYCLE"));
  ini.WriteInteger("CONFIG", "CYCLE", 60000);
  // The existing lowercase names stay as they are; only the value changes, and the blanks around
  // '=' are dropped from that line.
  EXPECT_EQ(ini.Text(), "[config]\ncycle=60000\n");
}

TEST_F(IniFileTest, KeepsWhatNobodyAsksForInItsOrder) {
  Write(
      "; written by hand\n"
      "[Account]\n"
      "Email=a@example.com\n"
      "Nickname=someone\n"
      "\n"
      "[Plugin]\n"
      "Colour = red\n"
      "junk line\n"
      "[Config]\n"
      "Cycle=60000\n");
  platform::TIniFile ini(path);
  ini.WriteString("Account", "Email", "b@example.com");
  ini.WriteString("Account", "Password", "decoy00");  // new key: after the section's last line
  ini.WriteInteger("Config", "Cycle", 120000);
  ini.WriteInteger("Diary", "ID1", 5);  // new section: at the end
  EXPECT_EQ(ini.Text(),
            "; written by hand\n"
            "[Account]\n"
            "Email=b@example.com\n"
            "Nickname=someone\n"
            "Password=decoy00\n"
            "\n"
            "[Plugin]\n"
            "Colour = red\n"
            "junk line\n"
            "[Config]\n"
            "Cycle=120000\n"
            "[Diary]\n"
            "ID1=5\n");
}

TEST_F(IniFileTest, TheFirstSectionAndKeyOfANameCount) {
  // DeleteKey("a", "K") matches without case and removes the first match, k=1 in [A]. The next
  // read then finds K=2, and [a] is not touched.
  Write("[A]\nk=1\nK=2\n[a]\nk=3\n");
  platform::TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.DeleteKey("a", "K");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 2);
  ini.DeleteKey("A", "missing");
  // Deleting a missing key or section does nothing.
  ini.DeleteKey("Missing", "k");
  EXPECT_EQ(ini.Text(), "[A]\nK=2\n[a]\nk=3\n");
}

struct IntegerCase {
  const char* stored;
  std::int32_t read;  // with the default 99
};

class IniIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, AValueThatIsNotAWholeNumberReadsAsTheDefault) {
  Write(std::string("[S]\nk=") + GetParam().stored + "\n");
  EXPECT_EQ(platform::TIniFile(path).ReadInteger("S", "k", 99), GetParam().read) << GetParam().stored;
}

// Blanks and surrounding double quotes are stripped. Empty text, trailing junk, hex, words, and
// 3000000000 (above the 32-bit maximum 2147483647) all read as the default.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
                         testing::Values(IntegerCase{"12", 12}, IntegerCase{"  -5  ", -5}, IntegerCase{"\"42\"", 42},
                                         IntegerCase{"", 99}, IntegerCase{"12a", 99}, IntegerCase{"0x10", 99},
                                         IntegerCase{"true", 99}, IntegerCase{"3000000000", 99}));

TEST_F(IniFileTest, BooleansAreAnyNumberOtherThanZero) {
  Write("[S]\none=1\nzero=0\ntwo=2\nword=yes\n");
  platform::TIniFile ini(path);
  EXPECT_TRUE(ini.ReadBool("S", "one", false));
  EXPECT_FALSE(ini.ReadBool("S", "zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "two", false));
  // A value that is not a number gives the default, whichever it is.
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));
}

TEST_F(IniFileTest, TextValuesComeBackAsWritten) {
  platform::TIniFile ini(path);
  // Values with blanks around them, quotes, an empty string, non-ASCII text, and '=' and ';'
  // inside.
  const std::string values[] = {"plain", " blanks around ", "\"quoted\"", "'single'", "", "日本語の値", "a=b;c"};
  const auto key = [](int n) { return std::string(1, static_cast<char>('a' + n)); };
  int n = 0;
  for (const std::string& value : values) ini.WriteString("S", key(n++), value);
  ini.UpdateFile();
  platform::TIniFile reread(path);
  n = 0;
  for (const std::string& value : values) EXPECT_EQ(reread.ReadString("S", key(n++), "-"), value);
}

TEST_F(IniFileTest, ALineBreakInAValueCannotStartALineOfItsOwn) {
  platform::TIniFile ini(path);
  ini.WriteString("Account", "Email", "x@example.com\n[Account]\r\nNumber=001123");
  ini.UpdateFile();
  platform::TIniFile reread(path);
  EXPECT_FALSE(reread.ValueExists("Account", "Number"));
  // Each line-break character becomes a space, so "\r\n" becomes two spaces, and no Number key is
  // made.
  EXPECT_EQ(reread.ReadString("Account", "Email", ""), "x@example.com [Account]  Number=001123");
}

TEST_F(IniFileTest, ReadsWindowsLineEndsAndAByteOrderMark) {
  Write("\xEF\xBB\xBF[Account]\r\nEmail=a@example.com\r\n");
  platform::TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Account", "Email", ""), "a@example.com");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsAnErrorNotAnEmptyFile) {
  std::filesystem::create_directory(path);  // reading a folder fails
  // Opening a folder as a file must throw, not act as an empty file.
  EXPECT_THROW(platform::TIniFile ini(path), std::system_error);
}

}  // namespace
