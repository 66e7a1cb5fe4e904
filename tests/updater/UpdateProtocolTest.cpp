// The update protocol: answers, addresses, the identifier, the schedule, the
// installation's records and the Updates folder.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/MemoryRegistry.h"
#include "platform/WebAddress.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "support/TempDir.h"
#include "updater/InstallLocation.h"
#include "updater/UpdateAddresses.h"
#include "updater/UpdateAnswer.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdateSchedule.h"
#include "updater/UserIdentifier.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Each case parses one body on its own and compares five results: validity, offered(), the number
// of rows, PollID and the description. SCOPED_TRACE labels any failure with the case name. Across
// the cases, blank lines before [UPD_DATA] are accepted, but an HTML page, an empty body or a
// leading byte order mark make the answer invalid. A DoUpd or FilesCnt that is zero, negative or
// not a number still leaves the answer valid, only offering nothing.
TEST(UpdateAnswer, ReadsTheMarkersCountsAndFiles) {
    struct Case {
        const char* name;
        std::string body;
        bool valid;
        bool offered;
        int files;
        int poll;
        std::optional<std::string> description;
    };
    // Two file sections shared by the table and the field checks below. The second has no Descr or
    // Date, so only its name is checked.
    const std::string two = "[1]\r\nUrl=https://s/a.zip\r\nDescr=One\r\nDate=01/02/2026\r\n[2]\r\nUrl=https://s/b.zip\r\n";
    // The row count follows FilesCnt, not the sections present: "two, LF" yields 2 rows with no
    // [n] sections at all. "huge count" yields UpdateAnswer::kMaxFiles rows, where 2000000000 is
    // clamped down to that limit. "negative count" yields none. When DoUpd is not 1, the rows are
    // dropped even if FilesCnt is 2.
    const std::vector<Case> cases = {
        {"none offered", "[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=0\r\n", true, false, 0, 0, std::nullopt},
        {"two, CR LF", "[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=2\r\nPollID=7\r\n" + two + "[UPD_INFO]<p>News</p>", true,
         true, 2, 7, "<p>News</p>"},
        // A bare line feed before the marker: the count keeps its last digit.
        {"two, LF", "[UPD_DATA]\nDoUpd=1\nPollID=3\nFilesCnt=2\n[UPD_INFO]<b>x</b>", true, true, 2, 3, "<b>x</b>"},
        {"blank lines around", "  \r\n\t[UPD_DATA]\nDoUpd=1\nFilesCnt=1\n[1]\nUrl=https://s/c.zip\n\n\n", true, true, 1, 0,
         std::nullopt},
        // An answer that offers nothing lists nothing.
        {"not offered", "[UPD_DATA]\nDoUpd=0\nFilesCnt=2\n[1]\nUrl=https://s/a.zip\n", true, false, 0, 0, std::nullopt},
        {"no DoUpd", "[UPD_DATA]\nFilesCnt=1\n[1]\nUrl=https://s/a.zip\n", true, false, 0, 0, std::nullopt},
        {"html error page", "<html><body>404 Not Found</body></html>", false, false, 0, 0, std::nullopt},
        {"empty", "", false, false, 0, 0, std::nullopt},
        {"byte order mark", "\xEF\xBB\xBF[UPD_DATA]\nDoUpd=1\nFilesCnt=1\n", false, false, 0, 0, std::nullopt},
        {"negative count", "[UPD_DATA]\nDoUpd=1\nFilesCnt=-3\n", true, false, 0, 0, std::nullopt},
        {"huge count", "[UPD_DATA]\nDoUpd=1\nFilesCnt=2000000000\n", true, true, UpdateAnswer::kMaxFiles, 0, std::nullopt},
        {"count not a number", "[UPD_DATA]\nDoUpd=yes\nFilesCnt=two\n", true, false, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateAnswer a = ParseUpdateAnswer(c.body);
        EXPECT_EQ(a.valid, c.valid);
        EXPECT_EQ(a.offered(), c.offered);
        // files.size() is unsigned, so it is cast to compare against the table's int counts.
        EXPECT_EQ(static_cast<int>(a.files.size()), c.files);
        EXPECT_EQ(a.pollId, c.poll);
        // description is nullopt when no [UPD_INFO] marker appears. Otherwise it is everything
        // after the marker, kept verbatim with its HTML.
        EXPECT_EQ(a.description, c.description);
    }
    // Parsed outside the table to check the rows' fields. Url, Descr and Date come straight from
    // the section keys. fileName is the last path segment of the URL.
    const UpdateAnswer a = ParseUpdateAnswer("[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=2\r\n" + two);
    EXPECT_EQ(a.files[0].url, "https://s/a.zip");
    EXPECT_EQ(a.files[0].description, "One");
    EXPECT_EQ(a.files[0].date, "01/02/2026");
    EXPECT_EQ(a.files[1].fileName, "b.zip");
}

TEST(UpdateAnswer, ReadsALargeAnswerInOnePass) {
    // The download cap's worth of answer, a hundred files: reading it used to
    // take minutes (every key read the whole text again).
    std::string body = "[UPD_DATA]\nDoUpd=1\nFilesCnt=100\n";
    for (int i = 1; i <= 100; ++i) {
        body += "[" + std::to_string(i) + "]\nUrl=https://s/" + std::to_string(i) + ".zip\nDescr=d\nDate=x\n";
    }
    while (body.size() < (4u << 20)) body += "; filler line that the reader passes over\n";
    // steady_clock cannot jump with changes to the wall clock, so the measured duration is only
    // the parse.
    const auto start = std::chrono::steady_clock::now();
    const UpdateAnswer a = ParseUpdateAnswer(body);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(a.files.size(), 100u);
    EXPECT_EQ(a.files[99].fileName, "100.zip");
    EXPECT_LT(took, std::chrono::seconds(5));
}

// Names are the URL-decoded last path segment. A repeat gets " (2)", " (3)" and so on before the
// extension, whatever host it came from. Row 1 gives "Update pack.zip", row 2 gives "Update pack
// (2).zip", and row 6 (a literal space, same name) gives "(3)". A last segment that is empty, "."
// or ".." falls back to "update.zip", which counts its own repeats the same way.
TEST(UpdateAnswer, GivesEveryFileANameOfItsOwnInsideTheFolder) {
    const UpdateAnswer a = ParseUpdateAnswer(
        "[UPD_DATA]\nDoUpd=1\nFilesCnt=6\n[1]\nUrl=https://s/files/Update%20pack.zip\n[2]\nUrl=https://t/Update%20pack.zip\n"
        "[3]\nUrl=https://s/\n[4]\nUrl=https://s/..\n[5]\nUrl=https://s/.\n[6]\nUrl=https://s/x/Update pack.zip\n");
    std::vector<std::string> names;
    for (const UpdateFile& f : a.files) names.push_back(f.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"Update pack.zip", "Update pack (2).zip", "update.zip", "update (2).zip",
                                               "update (3).zip", "Update pack (3).zip"}));
    // A NUL in the name: the row is refused, with a reason, and never named.
    const UpdateAnswer nul = ParseUpdateAnswer(std::string("[UPD_DATA]\nDoUpd=1\nFilesCnt=2\n[1]\nUrl=https://s/a\0b.zip\n"
                                                           "[2]\nUrl=https://s/a.zip\n", 80));
    // The refused row still takes position 0, so row indices keep matching the answer's numbering.
    ASSERT_EQ(nul.files.size(), 2u);
    EXPECT_FALSE(nul.files[0].refusal.empty());
    EXPECT_EQ(nul.files[0].fileName, "");
    // "a.zip" gets no suffix because the refused row never claimed a name.
    EXPECT_EQ(nul.files[1].fileName, "a.zip");
    EXPECT_TRUE(nul.files[1].refusal.empty());
}

TEST(UpdateAddresses, BuildsTheSitesRequestsAndReadsFileNames) {
    // UrlEncode keeps letters, digits and - _ . * @ as they are. Every other byte is
    // percent-encoded on its own, so é becomes its two UTF-8 bytes %C3%A9.
    EXPECT_EQ(UrlEncode("2.2.0.2 beta"), "2.2.0.2%20beta");
    EXPECT_EQ(UrlEncode("a-b_c.d*e@f/g&h=i\x01\xC3\xA9"), "a-b_c.d*e@f%2Fg%26h%3Di%01%C3%A9");
    // A base with or without a trailing slash gives exactly one slash before updater/. The silent
    // flag adds &sm=1 after the encoded version.
    EXPECT_EQ(InfoRequestAddress("https://vx.example/", "0.1.0", false), "https://vx.example/updater/getinfo.php?rver=0.1.0");
    EXPECT_EQ(InfoRequestAddress("https://vx.example", "0.1.0 beta", true),
              "https://vx.example/updater/getinfo.php?rver=0.1.0%20beta&sm=1");
    // An empty site gives an empty address rather than a bare relative path.
    EXPECT_EQ(InfoRequestAddress("", "0.1.0", true), "");
    // The identifier's braces are encoded as %7B and %7D, g carries the number passed in, and v
    // carries the encoded version.
    EXPECT_EQ(UsageReportAddress("https://vx.example", "{0A1B2C3D-0000-4000-8000-00000000ABCD}", 9, "2.2.0.2 beta"),
              "https://vx.example/VX_stats.php?u=%7B0A1B2C3D-0000-4000-8000-00000000ABCD%7D&g=9&l=38&v=2.2.0.2%20beta");
    // Repeated trailing slashes on the base collapse into one.
    EXPECT_EQ(SitePage("https://vx.example//", kPollPage), "https://vx.example/VX_poll.php");
    // Only the last segment is decoded. Text with no slash comes back whole.
    EXPECT_EQ(UrlFileName("https://s/files/Update%20pack.zip"), "Update pack.zip");
    EXPECT_EQ(UrlFileName("plain"), "plain");

    struct Secure {
        const char* address;
        bool secure;
    };
    for (const Secure& s : std::vector<Secure>{{"https://vx.example/a", true},
                                               {"HTTPS://vx.example", true},
                                               {"http://127.0.0.1:8080/u", true},
                                               {"http://localhost/u", true},
                                               {"http://[::1]:99/", true},
                                               {"http://vx.example/u", false},
                                               {"http://127.0.0.1.evil.example/", false},
                                               {"http://127.evil.example/", false},
                                               {"http://user@127.0.0.1/", true},
                                               {"http://127.0.0.1@evil.example/", false},
                                               {"ftp://127.0.0.1/", false},
                                               {"https://", false},
                                               {"", false}}) {
        EXPECT_EQ(platform::IsSecureWebAddress(s.address), s.secure) << s.address;
    }
    struct Hop {
        const char* from;
        const char* to;
        bool allowed;
    };
    // A hop is judged by where it starts and where it lands. From https it may only land on https.
    // From a loopback http site it may land on loopback http or on https, but not on http
    // elsewhere.
    for (const Hop& h : std::vector<Hop>{{"https://vx.example/a", "https://cdn.example/b", true},
                                         // Off https, even towards this machine: never.
                                         {"https://vx.example/a", "http://127.0.0.1/b", false},
                                         {"https://127.0.0.1/a", "http://127.0.0.1/b", false},
                                         {"HTTPS://vx.example/a", "http://localhost/b", false},
                                         // A site configured as loopback http may move on this machine.
                                         {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
                                         {"http://127.0.0.1:8080/a", "https://vx.example/b", true},
                                         {"http://127.0.0.1:8080/a", "http://vx.example/b", false}}) {
        EXPECT_EQ(platform::IsAllowedSecureRedirect(h.from, h.to), h.allowed) << h.from << " -> " << h.to;
    }
}

// The registry value wins when both places hold one. A lone value is copied to the place that
// lacks it. When neither has one, the generator lambda supplies "other", which is then written to
// both places.
TEST(UserIdentifier, IsCopiedToWhicheverPlaceLacksIt) {
    const std::string id = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";
    const std::string other = "{FFFFFFFF-0000-4000-8000-000000000000}";
    struct Case {
        const char* name;
        std::string registry;
        std::string settings;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{"registry only", id, "", id},
                                           {"settings only", "", id, id},
                                           {"both, registry wins", id, other, id},
                                           {"neither", "", "", other}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        platform::MemoryRegistry registry;
        if (!c.registry.empty()) {
            // The registry is in memory, so each case starts with only what it writes here.
            registry.writeString(platform::RegistryRoot::CurrentUser, "\\SOFTWARE\\Vantrix", "UserGUID", c.registry);
        }
        // The Settings constructor takes the ini file path and the folder with a trailing slash.
        Settings settings(dir.path() / "Options.ini", dir.path().string() + "/");
        if (!c.settings.empty()) settings.set(keys::UserGuid, c.settings);
        EXPECT_EQ(UserIdentifier(registry, settings, [&] { return other; }), c.expected);
        EXPECT_EQ(registry.readString(platform::RegistryRoot::CurrentUser, "\\SOFTWARE\\Vantrix", "UserGUID"), c.expected);
        // A second Settings object reads Options.ini again, so this proves the value reached the
        // file, not just memory.
        EXPECT_EQ(Settings(dir.path() / "Options.ini", dir.path().string() + "/").get(keys::UserGuid), c.expected);
    }
    // NewGuidText gives 38 characters: braces, a hyphen at index 9 and uppercase hex only. Two
    // calls differ.
    const std::string fresh = NewGuidText();
    ASSERT_EQ(fresh.size(), 38u);
    EXPECT_EQ(fresh.front(), '{');
    EXPECT_EQ(fresh[9], '-');
    EXPECT_EQ(fresh.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(fresh, NewGuidText());
}

// A check is due when there was none before, or when at least five whole hours have passed. 07:01
// to 12:00 is 4 h 59 min, which rounds down to 4, so no check. A last check later than now never
// counts as due.
TEST(UpdateSchedule, ChecksOnceFiveWholeHoursHavePassed) {
    const DateTime now{2026, 12, 14, 12, 0, 0};
    EXPECT_FALSE(UpdateCheckDue(DateTime{2026, 12, 14, 7, 1, 0}, now));  // 4 h 59 min
    EXPECT_TRUE(UpdateCheckDue(DateTime{2026, 12, 14, 7, 0, 0}, now));   // 5 h
    EXPECT_TRUE(UpdateCheckDue(DateTime{2026, 12, 13, 23, 0, 0}, now));  // across midnight
    EXPECT_TRUE(UpdateCheckDue(std::nullopt, now));                      // never checked
    EXPECT_FALSE(UpdateCheckDue(DateTime{2026, 12, 14, 14, 0, 0}, now));  // the clock went back
    // 2024 is a leap year, so 28 February to 1 March spans 29 February too: 2 days, 48 hours.
    EXPECT_EQ(WholeHoursBetween(DateTime{2024, 2, 28, 0, 0, 0}, DateTime{2024, 3, 1, 0, 0, 0}), 48);
}

// MainProgramFolder adds a trailing slash to the fallback, and an empty fallback stays empty.
// InstalledVersion returns the fallback when the registry has none, and stores it there.
TEST(InstallLocation, TheRegistryRecordsWinOverTheFallbacks) {
    platform::MemoryRegistry registry;
    EXPECT_EQ(MainProgramFolder(registry, "/home/p/.local/share/Vantrix"), "/home/p/.local/share/Vantrix/");
    EXPECT_EQ(MainProgramFolder(registry, ""), "");
    EXPECT_EQ(InstalledVersion(registry, "0.1.0"), "0.1.0");
    // The fallback is kept for the next time.
    EXPECT_EQ(InstalledVersion(registry, ""), "0.1.0");
    // After RecordInstallation writes both values, the registry entries beat any fallback passed
    // later.
    ASSERT_TRUE(RecordInstallation(registry, "/opt/vx/", "2.2.0.2 beta"));
    EXPECT_EQ(MainProgramFolder(registry, "/elsewhere"), "/opt/vx/");
    EXPECT_EQ(InstalledVersion(registry, "0.1.0"), "2.2.0.2 beta");
}

// StoreAnswer returns an empty string on success. It writes the raw body to Updates/temp.ini and
// the description alone to temp.htm. A later answer without a description deletes temp.htm, and
// RemoveAnswerFiles removes temp.ini.
TEST(UpdateFolder, KeepsTheAnswerAndReplacesProgramsInOneStep) {
    test::TempDir dir;
    const fs::path updates = dir.path() / "Updates";
    ASSERT_EQ(StoreAnswer(dir.path(), ParseUpdateAnswer("[UPD_DATA]\nDoUpd=1\n[UPD_INFO]<p>a</p>")), "");
    EXPECT_EQ(test::readFile(updates / "temp.htm"), "<p>a</p>");
    EXPECT_EQ(test::readFile(updates / "temp.ini"), "[UPD_DATA]\nDoUpd=1\n[UPD_INFO]<p>a</p>");
    // An answer without a description leaves no old one behind.
    ASSERT_EQ(StoreAnswer(dir.path(), ParseUpdateAnswer("[UPD_DATA]\nDoUpd=0\n")), "");
    EXPECT_FALSE(fs::exists(updates / "temp.htm"));
    RemoveAnswerFiles(dir.path());
    EXPECT_FALSE(fs::exists(updates / "temp.ini"));

    const fs::path program = dir.write("vantrix-update", "old");
    // ReplaceWithNewCopy needs a sibling named "<program>.new". With none it returns false and
    // leaves the program alone.
    EXPECT_FALSE(ReplaceWithNewCopy(program));
    dir.write("vantrix-update.new", "new");
    // The .new copy is moved over the program, so afterwards only the program path exists.
    EXPECT_TRUE(ReplaceWithNewCopy(program));
    EXPECT_EQ(test::readFile(program), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "vantrix-update.new"));
}

}  // namespace
}  // namespace vx
