/*
 * Checks how player lists are written to and read from XML: which rows a save keeps, how blocks
 * and names are numbered, how descriptions and blank names are read, and which files are rejected.
 * It also covers how a Windows code page is converted, how an import finds its list type, and that
 * a failed file write leaves the old file in place.
 */
#include "databases/DatabaseXml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "databases/DatabaseFixture.h"

namespace vx {
namespace {

using test::row;

// Every formatted file starts with this declaration.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(DatabaseXml, SaveWritesBlocksOfValidHeadsOnly) {
    DatabaseTable t(DbType::Uid);
    t.assign({row(" ", "orphan"), row("0A1B2C3D", "Alpha"), row(" ", "Alf"), row(" ", "  "),
              row("XYZ", "Bad"), row(" ", "BadAlias"), row("00000000", "Zero"),
              row("", "EmptyUid"), row("0A1B0000", "Beta")});
    // Left out are the orphan alias before any head, the blank-named alias, the XYZ block with its
    // alias, the all-zero UID and the empty UID. The kept blocks are numbered ID1 and ID2 with no
    // gap, and names restart at Plr1 in each block.
    EXPECT_EQ(FormatDatabaseXml(t), std::string(kDecl) +
                                        "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1><Plr2>Alf</Plr2></ID1>"
                                        "<ID2>0A1B0000<Plr1>Beta</Plr1></ID2></UID>");
}

TEST(DatabaseXml, SpecialListDescriptions) {
    DatabaseTable t(DbType::Special);
    t.assign({row("0A1B2C3D", "Alpha", "cheats"), row(" ", "Alf", "  ")});
    const std::string xml = FormatDatabaseXml(t);
    // A description of only spaces is written as one space and read back as one space.
    EXPECT_EQ(xml, std::string(kDecl) + "<SPEC><ID1>0A1B2C3D<Plr1>Alpha<Desc>cheats</Desc></Plr1>"
                                        "<Plr2>Alf<Desc> </Desc></Plr2></ID1></SPEC>");
    const XmlReadResult back = ParseDatabaseXml(xml, DbType::Special);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.rows[1].desc, " ");
    const XmlReadResult noDesc = ParseDatabaseXml(
        "<SPEC><ID1>0A<Plr1>A</Plr1><Plr2>B<Desc></Desc></Plr2></ID1></SPEC>", DbType::Special);
    ASSERT_TRUE(noDesc);
    // An absent or empty Desc reads as -.
    EXPECT_EQ(noDesc.rows[0].desc, "-");
    EXPECT_EQ(noDesc.rows[1].desc, "-");
}

TEST(DatabaseXml, ReadTakesNodesByPositionAndSkipsBlankNames) {
    const XmlReadResult r = ParseDatabaseXml(
        "<UID><X>0A1B2C3D<a>Alpha</a><b>   </b><c/><d>Alf</d></X><ID2>BEEF<n>Beef &amp; Co</n></ID2></UID>",
        DbType::Uid);
    ASSERT_TRUE(r);
    // Element names are ignored and only position counts. The blank and empty names are skipped,
    // the first kept name takes the block's UID, later ones get the single-space alias UID, and
    // &amp; is decoded.
    EXPECT_EQ(r.names, 3);
    EXPECT_EQ(r.rows, (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Alf"),
                                          row("BEEF", "Beef & Co")}));
}

TEST(DatabaseXml, RejectedFiles) {
    // The root must name the expected list. An unclosed root, an empty text and a block with no
    // UID text all count as damaged.
    EXPECT_EQ(ParseDatabaseXml("<MH><ID1>0A<Plr1>x</Plr1></ID1></MH>", DbType::Uid).status,
              XmlReadResult::Status::WrongRoot);
    EXPECT_EQ(ParseDatabaseXml("<UID><ID1>0A<Plr1>x</Plr1></ID1>", DbType::Uid).status,
              XmlReadResult::Status::Damaged);
    EXPECT_EQ(ParseDatabaseXml("", DbType::Uid).status, XmlReadResult::Status::Damaged);
    EXPECT_EQ(ParseDatabaseXml("<UID><ID1/></UID>", DbType::Uid).status,
              XmlReadResult::Status::Damaged);
}

TEST(DatabaseXml, WindowsCodePageFilesAreConverted) {
    const XmlReadResult r = ParseDatabaseXml(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><UID><ID1>0A<Plr1>Jos\xe9</Plr1></ID1></UID>",
        DbType::Uid);
    ASSERT_TRUE(r);
    // The single byte declared as windows-1252 comes out as two UTF-8 bytes.
    EXPECT_EQ(r.rows[0].name, "Jos\xc3\xa9");
}

TEST(DatabaseXml, ImportKeepsBlankNamesAndFindsTheType) {
    const XmlImportRecords r =
        ParseImportXml("<SPEC><ID1>0A<Plr1>A</Plr1><Plr2> <Desc></Desc></Plr2></ID1></SPEC>");
    ASSERT_EQ(r.status, XmlImportRecords::Status::Ok);
    EXPECT_EQ(r.type, DbType::Special);
    ASSERT_EQ(r.records.size(), 2u);
    // Unlike ParseDatabaseXml, an empty Desc stays empty here, while an absent one still becomes
    // -; the type comes from the SPEC root.
    EXPECT_EQ(r.records[0].desc, "-");
    EXPECT_EQ(r.records[1].desc, "");
    EXPECT_EQ(ParseImportXml("<PLAYERS/>").status, XmlImportRecords::Status::UnknownType);
}

TEST(DatabaseXml, SafeWriteKeepsTheOldFileWhenWritingFails) {
    test::TempDir dir;
    const auto file = dir.write("UID.xml", "old");
    const auto backup = dir.path() / "UID_backup.xml";
    // A folder in the temporary file's place makes the write fail.
    std::filesystem::create_directories(file.string() + ".saving");
    // A non-empty string is the error; on failure no backup is made and the old content stays.
    EXPECT_FALSE(WriteDatabaseFile(file, backup, "new", true).empty());
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(test::readFile(file), "old");
    std::filesystem::remove(file.string() + ".saving");
    // With the folder gone the write succeeds, and when asked to refresh, the backup then holds
    // the previous content.
    EXPECT_TRUE(WriteDatabaseFile(file, backup, "new", true).empty());
    EXPECT_EQ(test::readFile(backup), "old");
    EXPECT_EQ(test::readFile(file), "new");
    // Without refreshing, the backup stays what it was.
    EXPECT_TRUE(WriteDatabaseFile(file, backup, "newer", false).empty());
    EXPECT_EQ(test::readFile(backup), "old");
    EXPECT_EQ(test::readFile(file), "newer");
    // A pipe standing at the temporary name is replaced, never written through.
    ASSERT_EQ(::mkfifo((file.string() + ".saving").c_str(), 0600), 0);
    EXPECT_TRUE(WriteDatabaseFile(file, backup, "latest", true).empty());
    EXPECT_EQ(test::readFile(file), "latest");
}

}  // namespace
}  // namespace vx
