/*
 * Builds SAGE replay files in memory with SageReplayBuilder, reads them through test::readSage and
 * checks the ReplaySummary that the reader leaves in the fixture's reading context. Each builder
 * starts from defaults that already form a valid replay, such as the ZH tournament island map,
 * $10000 cash and the 3/5/2024 date for Generals. A test therefore changes only the fields it
 * checks. The cases cover game detection from the magic and header, map name cleanup and cutting,
 * game length, the two read options, setup entries such as quick match, seed and starting money,
 * and files that must fail.
 */
#include "replays/SageReader.h"

#include <gtest/gtest.h>

#include "replays/ReadOptions.h"
#include "replays/SageTestSupport.h"
#include "support/ReplayBuilder.h"

namespace vx {
namespace {

using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// games is declared before ctx because ctx is built from it, and members are initialised in
// declaration order. One ctx serves every read in a test, so each read replaces what the previous
// one left, apart from the partial results of a failed read.
class SageReaderTest : public ::testing::Test {
protected:
    GameCatalogue games;
    test::ReadingContext ctx{games};

    // Serialises the builder again on every call, so a builder changed after one read, as in the
    // ROTWK test, produces a new file.
    ReadResult read(const SageReplayBuilder& b, unsigned options = 0) {
        return test::readSage(ctx, b.build(), options);
    }
};

TEST_F(SageReaderTest, ZeroHourReplayWithItsHeader) {
    SageReplayBuilder b(SageMagic::Generals);
    // The date fields run year, month, a field the text does not use, day, hour, minute and
    // second. The length is end minus start: 1900 - 100 = 1800.
    b.date({2025, 4, 0, 27, 2, 41, 29}).times(100, 1900).exeBytes(0xFEAAE3F3);
    ASSERT_TRUE(read(b));
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kZH);
    // Neither the month, the day nor the hour gets a leading zero, so the time reads 2:41 and not
    // 02:41.
    EXPECT_EQ(rec.Date, "4/27/2025");
    EXPECT_EQ(rec.Time, "2:41");
    EXPECT_EQ(rec.Version, "Version 1.04");
    EXPECT_EQ(rec.BuildDate, "Mar 10 2005 13:47:03");
    // The ExeId is the four bytes in reverse order as upper-case hex, so 0xFEAAE3F3 gives
    // F3E3AAFE.
    EXPECT_EQ(rec.ExeId, "F3E3AAFE");
    EXPECT_EQ(rec.Length, 1800);
    EXPECT_EQ(rec.Map, "ZH\\tournament island");
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $10000");
    EXPECT_EQ(rec.Seed, 21160562);
    EXPECT_FALSE(rec.QuickMatch);
    EXPECT_EQ(rec.RecorderSlot, 0);
    EXPECT_EQ(rec.Players[0].Name, "Alpha");
    EXPECT_EQ(rec.Players[0].Kind, 'H');
    // Slots the default builder leaves unused read as kind 'X'.
    EXPECT_EQ(rec.Players[2].Kind, 'X');
}

TEST_F(SageReaderTest, GenrepWithoutUsEntryIsGeneralsSharingTheZeroHourMapFolder) {
    SageReplayBuilder b(SageMagic::Generals);
    // Only the game and the ExeId change here, while the map text keeps the ZH folder.
    b.zeroHour(false);
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.Game, kCCG);
    EXPECT_EQ(ctx.summary.Map, "ZH\\tournament island");
    EXPECT_EQ(ctx.summary.ExeId, "");
}

TEST_F(SageReaderTest, Bfme2VersionTwoIsRiseOfTheWitchKing) {
    SageReplayBuilder b(SageMagic::Bfme2);
    // fileName takes UTF-16 text, and the summary holds it as UTF-8.
    b.exeBytes(0xEA726CD1).fileName(u"2v3");
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.Game, kBFME2);
    EXPECT_EQ(ctx.summary.ExeId, "D16C72EA");
    EXPECT_EQ(ctx.summary.FileName, "2v3");
    EXPECT_EQ(ctx.summary.SettingsText, "Starting Cash: $2000");

    // With this version text the same Bfme2 file reads as ROTWK. The ExeId is then emptied, the
    // version and build date are shown as given, and the map goes under the ROTWK folder.
    b.version(u"2.01.2614 Build 37001 bu").buildDate(u"2007-03-30 19:47:21");
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.Game, kROTWK);
    EXPECT_EQ(ctx.summary.ExeId, "");
    EXPECT_EQ(ctx.summary.Version, "2.01.2614 Build 37001 bu");
    EXPECT_EQ(ctx.summary.BuildDate, "2007-03-30 19:47:21");
    EXPECT_EQ(ctx.summary.Map, "ROTWK\\fords of isen ii");
    EXPECT_EQ(ctx.summary.SettingsText, "Starting Cash: $2000");
}

TEST_F(SageReaderTest, BattleForMiddleEarthMapNames) {
    // Everything up to the last slash is dropped, and so is a "map mp " or "map edain " prefix. A
    // name without such a prefix is kept whole, and "map mp " on its own keeps its words with the
    // trailing space trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"387maps/map mp fords of isen", "BFME2\\fords of isen"},
        {"387maps/map edain foreland of emyn muil", "BFME2\\foreland of emyn muil"},
        // Names without the "map mp" prefix would be emptied by the rule: kept whole.
        {"387maps/khand", "BFME2\\khand"},
        {"387maps/luhn", "BFME2\\luhn"},
        {"mapsnoslash", "BFME2\\mapsnoslash"},
        {"387maps/map mp ", "BFME2\\map mp"},
    };
    for (const auto& [path, map] : cases) {
        SageReplayBuilder b(SageMagic::Bfme2);
        b.map(path);
        ASSERT_TRUE(read(b)) << path;
        EXPECT_EQ(ctx.summary.Map, map) << path;
    }
    // A default BFME file, whose map goes under the BFME folder, with no ExeId and the builder's
    // default file name.
    SageReplayBuilder bfme(SageMagic::Bfme);
    ASSERT_TRUE(read(bfme));
    EXPECT_EQ(ctx.summary.Game, kBFME);
    EXPECT_EQ(ctx.summary.Map, "BFME\\fords of isen");
    EXPECT_EQ(ctx.summary.ExeId, "");
    EXPECT_EQ(ctx.summary.FileName, "Last Replay");
}

// The path goes first, then the name is cut to 50 characters: long user-map
// folders keep the map's name (and its preview) whole.
TEST_F(SageReaderTest, MapPathIsRemovedBeforeTheNameIsCut) {
    struct Case {
        SageMagic magic;
        std::string value, map;
    };
    const std::string sixty(60, 'm');
    const Case cases[] = {
        {SageMagic::Generals,
         "userdata/maps/[rank] arctic arena zh v1 final/[rank] arctic arena zh v1 final.map",
         "ZH\\[rank] arctic arena zh v1 final.map"},
        {SageMagic::Generals, "0fuserdata/maps/[rank] a very long map name v1/[rank] a very long map name v1",
         "ZH\\[rank] a very long map name v1"},
        // A path-free name of 60 characters: 50 are kept, then the code and
        // backslash take their place within the 50 of the field.
        {SageMagic::Generals, sixty, "ZH\\" + std::string(47, 'm')},
        {SageMagic::Cnc3, "data/maps/official/" + sixty, "CNC3\\" + std::string(45, 'm')},
        {SageMagic::Bfme2, "data/maps/official/map mp " + std::string(40, 'f') + "/map mp " +
                               std::string(40, 'f'),
         "BFME2\\" + std::string(40, 'f')},
    };
    for (const auto& c : cases) {
        SageReplayBuilder b(c.magic);
        b.map(c.value);
        ASSERT_TRUE(read(b)) << c.value;
        EXPECT_EQ(ctx.summary.Map, c.map) << c.value;
    }
}

TEST_F(SageReaderTest, GameLengthFromStartAndEndTimes) {
    struct Case {
        std::uint32_t start, end;
        std::int32_t length;
    };
    // A start or an end of 0 gives length 0. The last case reads both values as signed 32-bit, -16
    // and 16, so 16 - (-16) = 32.
    const Case cases[] = {
        {100, 160, 60},
        {0, 160, 0},
        {100, 0, 0},
        // Unfinished recordings end at 1: the length is unknown, not negative.
        {0x6904D796, 1, 0},
        {0xFFFFFFF0, 0x10, 32},  // signed arithmetic across the wrap
    };
    for (const auto& c : cases) {
        SageReplayBuilder b(SageMagic::Bfme2);
        b.times(c.start, c.end);
        ASSERT_TRUE(read(b));
        EXPECT_EQ(ctx.summary.Length, c.length) << c.start << " " << c.end;
    }
}

TEST_F(SageReaderTest, QuickHeaderCheckSetsOnlyGameKindsDateAndTime) {
    SageReplayBuilder b(SageMagic::Generals);
    b.rating("R07");
    // Comparing with a fresh ReplaySummary proves that every field except game, date and time
    // stays at its default, including anything derived from the rating given to the builder.
    ASSERT_TRUE(read(b, kQuickHeaderCheck));
    ReplaySummary expected;
    expected.Game = kZH;
    expected.Date = "3/5/2024";
    expected.Time = "21:07";
    EXPECT_EQ(ctx.summary, expected);
}

TEST_F(SageReaderTest, QuickHeaderCheckReadsCnc3InFull) {
    SageReplayBuilder b(SageMagic::Cnc3);
    // A Cnc3 file under the same option still gets players and version, so the option only
    // shortens the Generals layout.
    ASSERT_TRUE(read(b, kQuickHeaderCheck));
    EXPECT_EQ(ctx.summary.Game, kCNC3);
    EXPECT_EQ(ctx.summary.Players[0].Kind, 'H');
    EXPECT_EQ(ctx.summary.Version, "1.9.2801.21826");
}

TEST_F(SageReaderTest, SkipHeaderDetailsSkipsDateTimeRecorderAndCnc3Length) {
    ASSERT_TRUE(read(SageReplayBuilder(SageMagic::Cnc3), kSkipHeaderDetails));
    EXPECT_EQ(ctx.summary.Date, "");
    EXPECT_EQ(ctx.summary.Time, "");
    EXPECT_EQ(ctx.summary.Length, 0);
    EXPECT_EQ(ctx.summary.RecorderSlot, kUnknownRecorder);
    SageReplayBuilder generals(SageMagic::Generals);
    // The Generals length is still worked out under the option: 177 - 100 = 77.
    generals.times(100, 177);
    ASSERT_TRUE(read(generals, kSkipHeaderDetails));
    EXPECT_EQ(ctx.summary.Date, "");
    EXPECT_EQ(ctx.summary.RecorderSlot, kUnknownRecorder);
    EXPECT_EQ(ctx.summary.Length, 77);  // only the C&C3 length is skipped
}

TEST_F(SageReaderTest, QuickMatchAndSeed) {
    struct Case {
        const char* mc;
        const char* ms;
        const char* seed;
        bool quick;
        std::int32_t seedValue;
    };
    // Quick match holds only when MC and MS both read as zero, and "00" and an empty MS count as
    // zero. The seed is read as a signed 32-bit number, so text that is not a number, or that does
    // not fit like 4294967296, gives 0.
    const Case cases[] = {
        {"0", "0", "-5", true, -5},         {"00", "", "12", true, 12},
        {"12BE477C", "0", "x", false, 0},   {"0", "1", "4294967296", false, 0},
    };
    for (const auto& c : cases) {
        SageReplayBuilder b(SageMagic::Generals);
        b.quickMatch(c.mc, c.ms).seed(std::string(c.seed));
        ASSERT_TRUE(read(b));
        EXPECT_EQ(ctx.summary.QuickMatch, c.quick) << c.mc << c.ms;
        EXPECT_EQ(ctx.summary.Seed, c.seedValue) << c.seed;
    }
}

TEST_F(SageReaderTest, StartingMoneyPerGame) {
    struct Case {
        SageMagic magic;
        const char* money;
        const char* settings;
    };
    // Generals and BFME show the SC value as it is, and N/A when it is empty. Bfme2 takes the
    // field between the fourth and fifth spaces (2000), and Cnc3 takes the one between the second
    // and third (10000). When the closing space is missing, nothing follows the $.
    const Case cases[] = {
        {SageMagic::Generals, "20000", "Starting Cash: $20000"},
        {SageMagic::Generals, "", "Starting Cash: $N/A"},
        {SageMagic::Bfme, "5000", "Starting Cash: $5000"},
        {SageMagic::Bfme2, "0 0 1 800 2000 -1", "Starting Cash: $2000"},
        {SageMagic::Bfme2, "0 0 1 800 2000", "Starting Cash: $"},  // no fifth space
        {SageMagic::Cnc3, "3 100 10000 0 1", "Starting Cash: $10000"},
        {SageMagic::Cnc3, "3 100 10000", "Starting Cash: $"},
    };
    for (const auto& c : cases) {
        SageReplayBuilder b(c.magic);
        b.money(c.money);
        ASSERT_TRUE(read(b)) << c.money;
        EXPECT_EQ(ctx.summary.SettingsText, c.settings) << c.money;
    }
    // No "SC=" entry at all.
    SageReplayBuilder b(SageMagic::Generals);
    b.rawSetup("M=03maps/x;MC=1;MS=1;SD=1;S=HA,0A000001,8088,TT,-1,2,-1,-1,1:X:X:X:X:X:X:X:;");
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.SettingsText, "Starting Cash: $N/A");
}

TEST_F(SageReaderTest, RecorderSlot) {
    SageReplayBuilder zh(SageMagic::Generals);
    // The same slot number comes back from both the Generals and the Cnc3 layout.
    zh.recorderSlot(3);
    ASSERT_TRUE(read(zh));
    EXPECT_EQ(ctx.summary.RecorderSlot, 3);
    SageReplayBuilder cnc3(SageMagic::Cnc3);
    cnc3.recorderSlot(1);
    ASSERT_TRUE(read(cnc3));
    EXPECT_EQ(ctx.summary.RecorderSlot, 1);
}

TEST_F(SageReaderTest, InvalidFiles) {
    // Each bad file is the valid default with one change, so every case fails for its own reason
    // alone.
    const std::string good = SageReplayBuilder(SageMagic::Generals).build();
    std::string lowerMagic = good;
    lowerMagic[0] = 'g';
    std::string noMap = good;
    // Renaming M= to Q= removes the map entry and leaves the rest of the setup unchanged.
    noMap.replace(noMap.find("M=0"), 2, "Q=");
    std::string badColour = good;
    // The first slot's colour field becomes "z", which cannot be read as a number.
    badColour.replace(badColour.find(",TT,0,"), 6, ",TT,z,");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"lower-case magic", lowerMagic},
        {"other magic", "KWREPLAY" + good.substr(8)},
        {"cut short", good.substr(0, 120)},
        {"header only", good.substr(0, 40)},
        {"no map entry", noMap},
        {"colour is not a number", badColour},
    };
    for (const auto& [what, bytes] : cases) {
        // The cases are raw bytes rather than builders, so readSage is called directly.
        EXPECT_FALSE(test::readSage(ctx, bytes)) << what;
    }
}

TEST_F(SageReaderTest, FailedReadClearsTheRevealButKeepsFieldsAlreadySet) {
    SageReplayBuilder b(SageMagic::Generals);
    // Slot A has random faction and colour, so a good read with the default Generals seed reveals
    // it.
    b.withSlots({SageSlot::human("A", -1, -1, -1), SageSlot::human("B", 1, 2, -1)});
    ASSERT_TRUE(read(b));
    ASSERT_TRUE(ctx.RevealedRandom[0]);
    // The broken file has a different date, so the checks below show that header fields read
    // before the bad colour stay in the summary.
    std::string broken = SageReplayBuilder(SageMagic::Generals).date({2030, 1, 0, 2, 3, 4, 5}).build();
    broken.replace(broken.find(",TT,0,"), 6, ",TT,z,");
    EXPECT_FALSE(test::readSage(ctx, broken));
    EXPECT_EQ(ctx.summary.Date, "1/2/2030");
    // The reveal flag from the earlier good read is cleared by the failed read.
    EXPECT_FALSE(ctx.RevealedRandom[0]);
}

TEST_F(SageReaderTest, Cnc3HeaderTrailerAndFooter) {
    SageReplayBuilder b(SageMagic::Cnc3);
    // The map title and file name come from UTF-16 header text. The date fields are read as in the
    // Generals test, and the length comes from the footer's frame count: 8621 frames give 473.
    b.mapTitle(u"Riverside Rumble")
        .fileName(u"Last Replay")
        .date({2014, 2, 3, 19, 23, 38, 49})
        .footerFrames(8621);
    ASSERT_TRUE(read(b));
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kCNC3);
    EXPECT_EQ(rec.MapTitle, "Riverside Rumble");
    EXPECT_EQ(rec.Map, "CNC3\\map_mp_2_simon");
    EXPECT_EQ(rec.FileName, "Last Replay");
    EXPECT_EQ(rec.Date, "2/19/2014");
    EXPECT_EQ(rec.Time, "23:38");
    EXPECT_EQ(rec.Version, "1.9.2801.21826");
    EXPECT_EQ(rec.BuildDate, "Release date not defined");
    EXPECT_EQ(rec.ExeId, "");
    EXPECT_EQ(rec.Length, 473);
    EXPECT_EQ(rec.Players[0].Uid, "419226412");
    EXPECT_EQ(rec.Players[1].Uid, "410958777");
    EXPECT_EQ(rec.Players[0].Port, "8088");
}

TEST_F(SageReaderTest, Cnc3LengthFromFooterFrames) {
    struct Case {
        std::optional<std::uint32_t> frames;
        std::int32_t length;
    };
    // Frame counts of 0 and 1 and the large values 0xFFFFFFFF and 3000000 all give length 0, while
    // 19663 gives 1080.
    const Case cases[] = {{19663, 1080}, {0, 0}, {1, 0}, {0xFFFFFFFF, 0}, {3000000, 0}};
    for (const auto& c : cases) {
        SageReplayBuilder b(SageMagic::Cnc3);
        b.footerFrames(c.frames);
        ASSERT_TRUE(read(b));
        EXPECT_EQ(ctx.summary.Length, c.length) << c.frames.value_or(0);
    }
}

TEST_F(SageReaderTest, Cnc3NonLatinTitlesAndNamesKeepLaterPositionsRight) {
    SageReplayBuilder b(SageMagic::Cnc3);
    // Non-ASCII UTF-16 text comes out as UTF-8. The online ids, which are read after these
    // strings, must still land on players 0 and 1, which shows that the reader's position after
    // the strings is right.
    b.mapTitle(u"\u0411\u0438\u0442\u0432\u0430 \u0433\u043e\u0440")
        .onlinePlayers({{111u, u"\u738b\u8005"}, {222u, u"\u0418\u0432\u0430\u043d"}});
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.MapTitle, "\xd0\x91\xd0\xb8\xd1\x82\xd0\xb2\xd0\xb0 \xd0\xb3\xd0\xbe\xd1\x80");
    EXPECT_EQ(ctx.summary.Players[0].Uid, "111");
    EXPECT_EQ(ctx.summary.Players[1].Uid, "222");
}

TEST_F(SageReaderTest, NonLatinVersionTextKeepsTheBuildDate) {
    SageReplayBuilder b(SageMagic::Generals);
    // A non-ASCII version and file name must not shift the fields read after them, such as the
    // build date and the date.
    b.version(u"\u0412\u0435\u0440\u0441\u0438\u044f").fileName(u"\u041f\u043e\u0432\u0442\u043e\u0440");
    ASSERT_TRUE(read(b));
    EXPECT_EQ(ctx.summary.Version, "\xd0\x92\xd0\xb5\xd1\x80\xd1\x81\xd0\xb8\xd1\x8f");
    EXPECT_EQ(ctx.summary.BuildDate, "Mar 10 2005 13:47:03");
    EXPECT_EQ(ctx.summary.Date, "3/5/2024");
}

}  // namespace
}  // namespace vx
