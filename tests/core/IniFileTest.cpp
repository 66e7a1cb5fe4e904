/*
 * Tests IniFile, the reader and writer of INI-style option files. Lookups ignore the case of
 * section and key, values are trimmed and lose their outer quotes, and the first of two same-named
 * sections wins. Writes keep comments and unrelated lines, reads get past damaged bytes, and a
 * path that cannot be written leaves an error. Each test gets a fresh TempDir, with path naming
 * Options.ini inside it.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vx {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // path is declared after dir, so it is built from an already constructed folder. Swapping the
    // two members would read dir before it exists.
    std::filesystem::path path = dir.path() / "Options.ini";
};

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileFunctions) {
    dir.write("Options.ini",
              "; a comment\r\n"
              "[Form4]\r\n"
              "  MaxLen =  80  \r\n"
              "TagBefore=\"  quoted  \"\r\n"
              "TagAfter='single'\r\n"
              "Broken line without equals\r\n"
              "Empty=\r\n"
              "Eq=a=b\r\n"
              "[form4]\r\n"
              "MaxLen=999\r\n"
              "[Other]\r\n"
              "MaxLen=1\r\n");
    const IniFile ini(path);
    // The later [form4] section does not override the first one, so the result is 80, not 999,
    // with the spaces around it trimmed.
    EXPECT_EQ(ini.read("FORM4", "maxlen"), "80");
    // The outer quotes go and the spaces inside them stay.
    EXPECT_EQ(ini.read("Form4", "TagBefore"), "  quoted  ");
    EXPECT_EQ(ini.read("Form4", "TagAfter"), "single");
    EXPECT_EQ(ini.read("Form4", "Empty"), "");
    // Only the first "=" splits the key from the value.
    EXPECT_EQ(ini.read("Form4", "Eq"), "a=b");
    EXPECT_EQ(ini.read("Form4", "Missing"), std::nullopt);
    EXPECT_EQ(ini.read("Nope", "MaxLen"), std::nullopt);
    EXPECT_EQ(ini.read("Other", "MaxLen"), "1");
    EXPECT_EQ(ini.readString("Nope", "x", "dflt"), "dflt");
    // keys() keeps file order, reads only the first [Form4] and skips the line without "=".
    EXPECT_EQ(ini.keys("Form4"), (std::vector<std::string>{"MaxLen", "TagBefore", "TagAfter", "Empty", "Eq"}));
}

TEST_F(IniFileTest, MissingFileReadsNothingAndTheFirstWriteCreatesIt) {
    // Reading creates neither the file nor the missing sub folder. The first write creates both.
    IniFile ini(dir.path() / "sub" / "Options.ini");
    EXPECT_EQ(ini.read("A", "b"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(ini.path()));
    ASSERT_TRUE(ini.write("A", "b", "1"));
    EXPECT_EQ(test::readFile(ini.path()), "[A]\nb=1\n");
}

TEST_F(IniFileTest, WritesReplaceInsertAndAppendKeepingTheRest) {
    dir.write("Options.ini", "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.write("a", "X", "10"));      // existing key, other case
    ASSERT_TRUE(ini.write("A", "z", "3"));       // new key in an existing section
    ASSERT_TRUE(ini.write("C", "w", "multi\nline"));  // new section; one-line value
    // A replaced line keeps its place but takes the key spelling given to write (X). The new key z
    // goes after the section's last key and before the blank line, and the newline in the value
    // became a space.
    EXPECT_EQ(test::readFile(path), "; keep me\n[A]\nX=10\nz=3\n\n[B]\ny=2\n[C]\nw=multi line\n");
    ASSERT_TRUE(ini.eraseKey("A", "z"));
    ASSERT_TRUE(ini.eraseSection("b"));
    // Erasing [B] removes its header and key, while the blank line before it stays.
    EXPECT_EQ(test::readFile(path), "; keep me\n[A]\nX=10\n\n[C]\nw=multi line\n");
}

TEST_F(IniFileTest, DamagedFilesStillRead) {
    // Length 30 is given so the leading NUL does not end the string.
    dir.write("Options.ini", std::string("\x00\xff[Bad\n=novalue\n[Good]\nk=v\n\x01\x02\n", 30));
    const IniFile ini(path);
    EXPECT_EQ(ini.read("Good", "k"), "v");
    // Neither the unclosed [Bad header nor the key-less line yields a value.
    EXPECT_EQ(ini.read("Bad", ""), std::nullopt);
}

TEST_F(IniFileTest, UnwritableFileReportsTheError) {
    std::filesystem::create_directories(dir.path() / "ro");
    IniFile ini(dir.path() / "ro");  // a folder cannot become the file
    EXPECT_FALSE(ini.write("A", "b", "1"));
    // A failed write leaves a message in lastError.
    EXPECT_FALSE(ini.lastError().empty());
}

}  // namespace
}  // namespace vx
