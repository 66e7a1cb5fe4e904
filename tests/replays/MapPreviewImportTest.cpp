// Map previews from the games: the .big archive's index and entries, damaged
// archives, and the import into maps/<CODE> that never replaces a preview.
#include "replays/MapPreviewImport.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/WorkControl.h"
#include "replays/BigArchive.h"
#include "replays/PreviewImage.h"
#include "support/MapArchives.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isPng(const fs::path& p) {
    // Compares the file's start with the standard eight-byte PNG signature.
    return readAll(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

TEST(BigArchive, ReadsTheIndexAndTheEntries) {
    test::TempDir dir;
    const auto file = dir.write("MapsZH.big", test::bigArchive({{"maps\\alpine assault\\alpine assault.tga", "AAAA"},
                                                          {"data\\ini\\weapon.ini", "weapons"}},
                                                         "BIG4"));
    const BigArchive::Opened opened = BigArchive::Open(file);
    ASSERT_TRUE(opened.archive) << opened.error;
    const auto& entries = opened.archive->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "maps\\alpine assault\\alpine assault.tga");
    EXPECT_EQ(opened.archive->read(entries[1], 100), "weapons");
    // read() takes a size limit: "weapons" is 7 bytes, so a limit of 100 returns it and a limit of
    // 3 returns nullopt.
    EXPECT_EQ(opened.archive->read(entries[1], 3), std::nullopt);  // over the limit
    EXPECT_TRUE(opened.archive->damaged().empty());
}

TEST(BigArchive, DamagedArchivesAreRefusedAndOversizedEntriesLeftOut) {
    test::TempDir dir;
    const std::string good = test::bigArchive({{"maps\\a\\a.tga", "1234"}, {"maps\\b\\b.tga", "5678"}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string countTooLarge = good;
    // Overwrites one header byte so the entry count no longer fits the index.
    countTooLarge[11] = '\x7F';
    std::string indexPastEnd = good;
    // Overwrites another header byte so the index claims to run past the end of the file.
    indexPastEnd[12] = '\x7F';
    // Keeps the first 16 bytes and fills the rest with 'x', so no entry name ever ends.
    std::string noTerminator = good.substr(0, 16) + std::string(good.size() - 16, 'x');
    const Case cases[] = {
        {"empty file", "", "not a .big archive"},
        {"other magic", "PK\x03\x04" + good.substr(4), "not a .big archive"},
        {"short header", good.substr(0, 10), "not a .big archive"},
        {"count larger than the index", countTooLarge, "damaged index"},
        {"index beyond the file", indexPastEnd, "damaged index"},
        {"names without an end", noTerminator, "damaged index"},
    };
    for (const Case& c : cases) {
        const auto file = dir.write("case.big", c.bytes);
        const BigArchive::Opened opened = BigArchive::Open(file);
        EXPECT_FALSE(opened.archive) << c.what;
        EXPECT_EQ(opened.error, c.error) << c.what;
    }
    // A missing file has its own error, distinct from a file that cannot be parsed.
    EXPECT_EQ(BigArchive::Open(dir.path() / "missing.big").error, "cannot be opened");

    // An entry that claims more bytes than the archive has: the others stay.
    std::string oversized = good;
    const std::size_t sizeField = 16 + 4;  // the first entry's size
    // Only the first entry's size is damaged, so Open still succeeds and the damaged entry is
    // reported by name.
    oversized[sizeField] = '\x7F';
    const BigArchive::Opened opened = BigArchive::Open(dir.write("oversized.big", oversized));
    ASSERT_TRUE(opened.archive);
    ASSERT_EQ(opened.archive->entries().size(), 1u);
    EXPECT_EQ(opened.archive->entries()[0].name, "maps\\b\\b.tga");
    EXPECT_EQ(opened.archive->damaged(), std::vector<std::string>{"maps\\a\\a.tga"});
}

TEST(MapPreviewImport, NamesThePreviewsOfMaps) {
    // A preview must sit in a folder under maps whose name matches the file name, optionally with
    // "_art" appended; .tga and .png are accepted in any letter case, while other extensions,
    // other names or no maps folder give nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"maps\\alpine assault\\alpine assault.tga", "alpine assault"},
        {"Maps/Fords of Isen/fords of isen_art.TGA", "Fords of Isen"},
        {"data\\maps\\official\\map_mp_2\\map_mp_2_art.tga", "map_mp_2"},
        {"maps\\defcon6\\defcon6.png", "defcon6"},
        {"maps\\defcon6\\defcon6.map", std::nullopt},
        {"maps\\defcon6\\other.tga", std::nullopt},
        {"art\\defcon6\\defcon6.tga", std::nullopt},
        {"defcon6.tga", std::nullopt},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(PreviewMapName(path), name) << path;
}

TEST(MapPreviewImport, FillsTheFolderAndNeverReplacesAPreview) {
    test::TempDir dir;
    const fs::path install = dir.path() / "Zero Hour";
    const fs::path replays = dir.path() / "Data" / "Replays";
    fs::create_directories(replays);
    dir.write("Zero Hour/MapsZH.big",
              test::bigArchive({{"maps\\alpine assault\\alpine assault.tga", test::tga(4, 3, 200, 0, 0)},
                          {"maps\\defcon6\\defcon6.tga", test::tga(4, 4, 0, 200, 0)},
                          {"maps\\twilight flame\\twilight flame.tga", test::tga(2, 2, 0, 0, 200)},
                          {"maps\\broken\\broken.tga", "not a picture"},
                          {"maps\\defcon6\\defcon6.map", "map data"}}));
    // Under Data, yet still found: the test expects two archives, this one and MapsZH.big.
    dir.write("Zero Hour/Data/damaged.big", "BIGF but nothing else");
    // A player's own map with its preview beside it, and one the player put
    // into the maps folder by hand.
    dir.write("Data/Maps/my map/my map.tga", test::tga(8, 8, 10, 10, 10));
    dir.write("Data/Maps/defcon6/defcon6.tga", test::tga(5, 5, 1, 2, 3));
    const fs::path maps = dir.path() / "program" / "maps" / "ZH";
    const std::string mine = "the player's own preview";
    // Named with an underscore and .jpg, yet the test expects it to keep "twilight flame" from
    // being imported.
    dir.write("program/maps/ZH/twilight_flame.jpg", mine);

    const MapPreviewSources sources = FindMapPreviewSources(install, replays.string() + "/");
    ASSERT_EQ(sources.archives.size(), 2u);
    // Both player map folders sit under Data/Maps, so the single source is that parent folder.
    ASSERT_EQ(sources.mapFolders.size(), 1u);

    const MapImportResult result = ImportMapPreviews(sources, maps, NoWork());
    EXPECT_EQ(result.imported, 3u);  // my map, defcon6 (the player's), alpine assault
    EXPECT_EQ(result.kept, 2u);      // defcon6 from the archive, twilight flame
    EXPECT_EQ(result.failed, 1u);    // broken
    ASSERT_EQ(result.messages.size(), 2u) << testing::PrintToString(result.messages);
    // Archives in name order: Data/damaged.big before MapsZH.big.
    EXPECT_NE(result.messages[0].find("damaged.big: damaged index, skipped"), std::string::npos)
        << result.messages[0];
    EXPECT_NE(result.messages[1].find("broken.tga: not a picture"), std::string::npos);

    EXPECT_TRUE(isPng(maps / "alpine assault.png"));
    EXPECT_TRUE(isPng(maps / "my map.png"));
    EXPECT_TRUE(isPng(maps / "defcon6.png"));
    EXPECT_EQ(readAll(maps / "twilight_flame.jpg"), mine);
    EXPECT_FALSE(fs::exists(maps / "twilight flame.png"));
    EXPECT_FALSE(fs::exists(maps / "broken.png"));
    // No temporary files are left behind.
    std::size_t files = 0;
    // Any name starting with '.' adds 100, so a leftover temporary file breaks the count of
    // exactly four previews.
    for (const auto& e : fs::directory_iterator(maps)) files += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(files, 4u);

    // A second import changes nothing.
    const fs::file_time_type before = fs::last_write_time(maps / "alpine assault.png");
    const MapImportResult again = ImportMapPreviews(sources, maps, NoWork());
    EXPECT_EQ(again.imported, 0u);
    EXPECT_EQ(fs::last_write_time(maps / "alpine assault.png"), before);
}

TEST(PreviewImage, RefusesWhatIsNoPictureOrTooLarge) {
    test::TempDir dir;
    EXPECT_EQ(PreviewImage::WritePng("", dir.path() / "a.png"), "not a picture");
    // One pixel wider than kMaxSide is refused before any PNG is written.
    EXPECT_EQ(PreviewImage::WritePng(test::tga(PreviewImage::kMaxSide + 1, 1, 0, 0, 0), dir.path() / "b.png"), "too large");
    std::string truncated = test::tga(64, 64, 1, 1, 1);
    truncated.resize(100);
    const std::string why = PreviewImage::WritePng(truncated, dir.path() / "c.png");
    // stb may read a short file as a picture with the rest left black; either
    // answer is sound so long as nothing crashes and the answer is clear.
    EXPECT_TRUE(why.empty() || why == "not a picture") << why;
}

}  // namespace
}  // namespace vx
