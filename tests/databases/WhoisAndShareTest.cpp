/*
 * Tests the whois helpers and the zip export and import of one game's UID list. CustomWhoisAddress
 * turns a typed answer into a dotted address. WhoisForIdentity and WhoisServiceUrl build the link
 * to open for a player, or an error text. The share tests build archives with libzip and pass them
 * to ImportSharedUidDatabase, which either adds their rows through the store's add rule or refuses
 * the archive and leaves the table and the disk as they were.
 */
#include <zip.h>

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "databases/UidDatabaseShare.h"
#include "databases/WhoisAddress.h"

namespace vx {
namespace {

// Answers are trimmed. Up to eight hex digits are a UID padded on the left, text with dots is kept
// as an address of at most 15 characters, and whitespace alone gives an empty string rather than
// nullopt.
TEST(CustomWhois, AnswersTakenAsAddressOrUid) {
    struct Case {
        const char* answer;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"0A1B2C3D", "10.27.44.61"},
        {" 0a1b2c3d ", "10.27.44.61"},
        {"1B2C3D", "0.27.44.61"},  // a short UID gets leading zeros
        {"192.168.100.100", "192.168.100.100"},
        {"192.168.100.1000", std::nullopt},  // 16 characters
        {"1A2B3C4D5", std::nullopt},         // nine digits
        {"12G4", std::nullopt},
        {"   ", ""},  // an empty answer ends the question
    };
    for (const Case& c : cases) EXPECT_EQ(CustomWhoisAddress(c.answer), c.address) << c.answer;
}

TEST(WhoisTargets, ServiceAndProfileAddresses) {
    GameCatalogue games;
    const GameClass& zh = games[kZH];
    WhoisTarget t = WhoisForIdentity(zh, "1B2C3D", "", "https://whois.example/");
    EXPECT_EQ(t.url, "https://whois.example/cgi-bin/whois.cgi?query=0.27.44.61");
    EXPECT_FALSE(t.profile);
    // Nothing configured: the honest failure, nothing opened.
    t = WhoisForIdentity(zh, "0A1B2C3D", "", "");
    EXPECT_EQ(t.url, "");
    EXPECT_EQ(t.error, "Cannot open URL /cgi-bin/whois.cgi?query=10.27.44.61");

    GameClass idGame;
    idGame.Flags = kPlayerId;
    // %s marks where the encoded identity goes.
    idGame.ProfileLink = "/player.php?name=%s&x=1";
    // The value is substituted once and encoded; a %s inside it stays text.
    t = WhoisForIdentity(idGame, "A&B %s", "https://ladder.example", "https://whois.example");
    EXPECT_TRUE(t.profile);
    // The & becomes %26, the space %20 and the % of %s becomes %25.
    EXPECT_EQ(t.url, "https://ladder.example/player.php?name=A%26B%20%25s&x=1");
    idGame.ProfileLink.clear();
    // With the player-id flag and no profile link, the ladder error is reported even though the
    // whois service is empty as well.
    EXPECT_EQ(WhoisForIdentity(idGame, "1", "https://ladder.example", "").error,
              "Sorry, a link to the ladder server was not provided");
    // A service address given by hand is encoded too.
    EXPECT_EQ(WhoisServiceUrl("https://w.example", "1.2.3.4&a=b").url,
              "https://w.example/cgi-bin/whois.cgi?query=1.2.3.4%26a%3Db");
}

class ShareTest : public test::DatabaseFixture {
protected:
    // Every share test starts with the tables loaded.
    void SetUp() override { ready(); }

    // Writes an archive with the given entries; encrypt makes them AES-encrypted.
    std::filesystem::path archive(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& entries,
                                  bool encrypt = false) {
        const auto path = home.path() / name;
        int error = 0;
        // ZIP_TRUNCATE empties any archive of the same name left by an earlier case.
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(z, nullptr);
        for (const auto& [entry, bytes] : entries) {
            // With freep 0 the source borrows the entry's bytes; libzip reads them at zip_close,
            // so entries must outlive that call, which it does here.
            zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            const zip_int64_t i = zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(i, 0);
            if (encrypt) {
                // AES-256 with any password is enough to make the import refuse the entry.
                EXPECT_EQ(zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, "pw"), 0);
            }
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }
    // Two IDs, the first with an alias, so an import adds three rows.
    static constexpr const char* kUidXml =
        "<UID><ID1>0A1B0001<Plr1>Shared</Plr1><Plr2>Alias</Plr2></ID1><ID2>0A1B0002<Plr1>Other</Plr1></ID2></UID>";
};

TEST_F(ShareTest, ExportHoldsExactlyTheSavedFileAndImportsBack) {
    const auto zip = home.path() / "out" / "zh.zip";
    std::filesystem::create_directories(zip.parent_path());
    // Exporting before the file exists fails and leaves no archive behind.
    ShareResult r = ExportUidDatabase(home.path(), "ZH", zip);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "File " + (home.path() / "Databases/ZH/UID.xml").string() + " was not found");
    EXPECT_FALSE(std::filesystem::exists(zip));

    put("Databases/ZH/UID.xml", kUidXml);
    r = ExportUidDatabase(home.path(), "ZH", zip);
    ASSERT_TRUE(r.ok) << r.message;
    // The message gives the path with backslashes relative to the home folder, while the entry
    // inside uses forward slashes.
    EXPECT_EQ(r.message, "File .\\Databases\\ZH\\UID.xml successfully zipped.");
    int error = 0;
    zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_get_num_entries(z, 0), 1);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "Databases/ZH/UID.xml");
    zip_discard(z);
    // Only the archive is left in the folder, no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(zip.parent_path()), {}), 1);

    // A friend's store takes the rows through the add rule.
    r = ImportSharedUidDatabase(*db, kZH, zip);
    ASSERT_TRUE(r.ok) << r.message;
    // 3 is two IDs plus the alias, and row(1) is that alias because rows keep file order.
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(db->table(kZH, DbType::Uid)->row(1).name, "Alias");
    // The second import adds nothing, since every row is already present.
    EXPECT_EQ(ImportSharedUidDatabase(*db, kZH, zip).added, 0);
}

TEST_F(ShareTest, HostileAndDamagedArchivesAreRefused) {
    const std::string cut = std::string(kUidXml).substr(0, 40);
    struct Case {
        std::string file;
        std::vector<std::pair<std::string, std::string>> entries;
        bool encrypt;
        std::string message;
    };
    // Names with .., a leading slash, backslashes or another game's folder all count as lacking
    // the entry; encrypted, cut, wrong-root and oversized entries each have their own message.
    const std::vector<Case> cases = {
        {"dotdot.zip", {{"../Databases/ZH/UID.xml", kUidXml}}, false, "holds no Databases/ZH/UID.xml"},
        {"absolute.zip", {{"/Databases/ZH/UID.xml", kUidXml}}, false, "holds no Databases/ZH/UID.xml"},
        {"backslash.zip", {{"Databases\\ZH\\UID.xml", kUidXml}}, false, "holds no Databases/ZH/UID.xml"},
        {"other.zip", {{"Databases/CCG/UID.xml", kUidXml}}, false, "holds no Databases/ZH/UID.xml"},
        {"locked.zip", {{"Databases/ZH/UID.xml", kUidXml}}, true, "is encrypted"},
        {"cut.zip", {{"Databases/ZH/UID.xml", cut}}, false, "Invaild Database XML file!("},
        {"mh.zip", {{"Databases/ZH/UID.xml", "<MH><ID1>0A000001<Plr1>X</Plr1></ID1></MH>"}}, false,
         "Invaild Database XML file!("},
        {"big.zip", {{"Databases/ZH/UID.xml", std::string(65u * 1024u * 1024u, ' ')}}, false, "is too large"},
    };
    for (const Case& c : cases) {
        const ShareResult r = ImportSharedUidDatabase(*db, kZH, archive(c.file, c.entries, c.encrypt));
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.file << ": " << r.message;
        // After every refusal the table is still empty.
        EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 0u) << c.file;
    }
    put("plain.zip", "not an archive");
    EXPECT_NE(ImportSharedUidDatabase(*db, kZH, home.path() / "plain.zip").message.find("is not a zip archive"),
              std::string::npos);
    // Nothing was ever written out of an archive.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Databases"));
    // The parent of home is checked too, where a ../ entry would have landed.
    EXPECT_FALSE(std::filesystem::exists(home.path().parent_path() / "Databases"));
}

}  // namespace
}  // namespace vx
