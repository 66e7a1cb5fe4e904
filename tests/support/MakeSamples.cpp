// Writes the sample replays shipped in data/samples/ and the previews of
// their maps in data/maps/ (run by hand when the builder changes:
// vx_make_samples data/samples data/maps). The previews are drawn here:
// terrain from a few waves, coloured per map, with the start positions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <stb/stb_image_write.h>

#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"

using namespace vx::test;

namespace {

// The bytes are written unchanged in binary mode, and the path is echoed so the run lists every
// file it produced.
void write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout << (dir / name).string() << '\n';
}

// SAGE slot lists are padded with empty slots up to eight; a longer list is left as it is.
std::vector<SageSlot> fill(std::vector<SageSlot> slots) {
    while (slots.size() < 8) slots.push_back(SageSlot::empty());
    return slots;
}

struct Rgb {
    double r, g, b;
};

// A linear blend with t clamped to 0..1, so drawMap's out-of-band heights get the end colours; t
// 0.25 between 0 and 200 gives 50.
Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A map picture: low ground, land and high ground coloured by height, a
// water line, the start positions as rings.
struct MapLook {
    const char* folder;
    const char* name;
    Rgb water, low, high;
    double waterLevel;
    int seed;
    int players;
};

// Draws a 192 by 192 RGB preview: each pixel gets a height from summed sine waves blended with a
// mirrored wave, a colour by height band and a shade. Start rings and a dark one-pixel frame are
// painted over, and the PNG goes to root/folder/name.png.
void drawMap(const std::filesystem::path& root, const MapLook& look) {
    constexpr int kSide = 192;
    std::vector<unsigned char> pixels(kSide * kSide * 3);
    // The seed shifts every wave's phase, so each look gets different terrain from the same
    // formula.
    const double s = look.seed;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double u = x / double(kSide), v = y / double(kSide);
            double h = 0.5 + 0.22 * std::sin(6.1 * u + s) * std::cos(5.3 * v - s * 0.7) +
                       0.14 * std::sin(13.7 * (u + v) + s * 1.3) + 0.08 * std::cos(23.1 * u - 19.7 * v + s) +
                       0.04 * std::sin(51.0 * u * v + s);
            // Maps are mirrored for fair starts.
            const double m = 0.5 + 0.22 * std::sin(6.1 * (1 - u) + s) * std::cos(5.3 * (1 - v) - s * 0.7);
            // Averaging with the mirrored wave makes the large shapes partly symmetric; the added
            // 0.25*(h-0.5) keeps some of the unmirrored contrast.
            h = (h + m) / 2 + 0.25 * (h - 0.5);
            // Below the water line, colour fades from water to low over the last 0.08 of height;
            // with waterLevel 0.2 a height of 0.16 gives t 0.5. Above it, the band up to 1 blends
            // low to high.
            Rgb c = h < look.waterLevel ? mix(look.water, look.low, (h - look.waterLevel + 0.08) / 0.08)
                                        : mix(look.low, look.high, (h - look.waterLevel) / (1 - look.waterLevel));
            // A faint ripple plus a height term brightens high ground; channels above 255 are
            // clamped below.
            const double shade = 0.85 + 0.3 * (std::sin(40 * u + 3 * s) * std::sin(40 * v) * 0.1 + h * 0.5);
            unsigned char* p = &pixels[(y * kSide + x) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(c.r * shade, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(c.g * shade, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(c.b * shade, 0.0, 255.0));
        }
    }
    // Start positions on a ring around the centre, and a frame.
    for (int i = 0; i < look.players; ++i) {
        // Starts sit evenly on a circle of radius 0.34 of the side, turned by 0.6 radians; with 2
        // players they face each other across the centre.
        const double a = 2 * M_PI * i / look.players + 0.6;
        const double cx = kSide / 2.0 + std::cos(a) * kSide * 0.34, cy = kSide / 2.0 + std::sin(a) * kSide * 0.34;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                // Pixels 5.5 to 8.5 away from a start turn white, giving a ring about three pixels
                // wide.
                if (d > 5.5 && d < 8.5) {
                    unsigned char* p = &pixels[(y * kSide + x) * 3];
                    p[0] = p[1] = p[2] = 255;
                }
            }
        }
    }
    // Rows 0 and 191 and columns 0 and 191 are set to grey 40 for the frame.
    for (int i = 0; i < kSide; ++i) {
        for (int k : {0, kSide - 1}) {
            for (int c = 0; c < 3; ++c) {
                pixels[(k * kSide + i) * 3 + c] = 40;
                pixels[(i * kSide + k) * 3 + c] = 40;
            }
        }
    }
    const auto dir = root / look.folder;
    std::filesystem::create_directories(dir);
    const auto file = dir / (std::string(look.name) + ".png");
    // The row stride is kSide*3 bytes because the buffer is tightly packed RGB.
    stbi_write_png(file.string().c_str(), kSide, kSide, 3, pixels.data(), kSide * 3);
    std::cout << file.string() << '\n';
}

// How one listed player plays a sample game: his pace in actions a minute,
// and when (in seconds) and how he leaves; computers neither act nor leave
// in the stream.
struct Pace {
    // Computers are skipped entirely by playedBody.
    bool human = true;
    int apm = 0;
    int leaveAt = -1;          // seconds; -1 plays to the end
    bool silent = false;       // his heartbeats stop instead of a leave order
    // When set, his leave order carries false instead of no value.
    bool dropped = false;
};

// The command stream of a sample game: actions spread over each minute with
// a pace that wanders, heartbeats every two seconds, the leaves, and a few
// beacons (Generals).
std::string playedBody(SageMagic family, const std::vector<Pace>& players, int seconds, int rate,
                       const std::vector<std::pair<int, std::u16string>>& beacons = {}) {
    SageBodyBuilder body(family);
    // A fixed seed, so every run writes identical sample files.
    std::uint32_t noise = 12345;
    auto next = [&noise] {
        // A linear congruential step; the result keeps 15 bits, 0 to 32767.
        noise = noise * 1103515245u + 12345u;
        return (noise >> 16) & 0x7FFF;
    };
    std::size_t beacon = 0;
    for (int second = 0; second < seconds; ++second) {
        // Frames advance by rate each second, so second 10 at rate 30 is frame 300.
        const auto frame = static_cast<std::uint32_t>(second * rate);
        for (std::size_t i = 0; i < players.size(); ++i) {
            const Pace& p = players[i];
            if (!p.human) continue;
            // A player is gone from his leave second on; -1 never matches.
            const bool gone = p.leaveAt >= 0 && second >= p.leaveAt;
            // The leave order is written only in the leave second itself, and never for silent
            // players, whose heartbeats and actions simply stop.
            if (second == p.leaveAt && !p.silent) body.leave(frame, i, p.dropped ? std::optional(false) : std::nullopt);
            if (gone) continue;
            if (second % 2 == 0) body.heartbeat(frame, i);
            // Slow at the start, fastest in the middle game.
            const double phase = std::min(1.0, second / 240.0);
            // Pace rises linearly from 45% of apm at the start to the full apm from 240 s on, then
            // a random factor of 0.8 to 1.199 applies.
            const int perMinute = static_cast<int>(p.apm * (0.45 + 0.55 * phase) * (0.8 + (next() % 400) / 1000.0));
            // Each second gets the whole share of the per-minute count, plus one more when a 0 to
            // 59 draw falls below the remainder; at 75 a minute that is 1 action, and a second one
            // 15 times in 60.
            const int now = perMinute / 60 + (static_cast<int>(next() % 60) < perMinute % 60 ? 1 : 0);
            // Actions in the same second go on consecutive frames.
            for (int a = 0; a < now; ++a) body.action(frame + static_cast<std::uint32_t>(a), i);
        }
        // Beacons are taken in list order, at most one per second, so the list must be sorted by
        // second.
        if (beacon < beacons.size() && beacons[beacon].first == second) {
            body.beacon(frame, 0, beacons[beacon].second);
            ++beacon;
        }
    }
    return body.bytes();
}

}  // namespace

int main(int argc, char** argv) {
    // The output folders default to data/samples and data/maps when none are given on the command
    // line.
    const std::filesystem::path dir = argc > 1 ? argv[1] : "data/samples";
    const std::filesystem::path maps = argc > 2 ? argv[2] : "data/maps";
    const MapLook looks[] = {
        {"ZH", "tournament desert", {60, 90, 140}, {214, 186, 128}, {150, 110, 70}, 0.2, 3, 2},
        {"ZH", "twilight flame", {40, 50, 90}, {120, 100, 80}, {190, 120, 60}, 0.3, 7, 4},
        {"BFME2", "fords of isen ii", {50, 100, 160}, {110, 150, 70}, {90, 100, 80}, 0.42, 11, 2},
        {"CNC3", "map_mp_2_simon", {50, 70, 60}, {120, 130, 100}, {80, 200, 90}, 0.25, 5, 3},
        {"SUPCOM", "Seton's Clutch", {30, 80, 150}, {140, 140, 120}, {200, 200, 190}, 0.5, 13, 3},
        {"ROL", "Ascendance", {40, 120, 140}, {220, 190, 130}, {170, 90, 50}, 0.3, 17, 3},
        {"CoH", "2p_semois", {60, 100, 150}, {110, 140, 70}, {150, 130, 90}, 0.33, 19, 2},
        {"DoW", "2p_fata_morgana", {120, 60, 40}, {200, 150, 100}, {140, 80, 60}, 0.25, 23, 2},
    };
    for (const MapLook& look : looks) drawMap(maps, look);
    std::filesystem::create_directories(dir);

    SageReplayBuilder zh1v1(SageMagic::Generals);
    // The body covers 882 seconds at 30 frames a second; Kestrel leaves with a leave order at 880
    // s, and the beacons fall at 195 s and 610 s.
    zh1v1.date({2025, 6, 6, 14, 20, 5, 0})
        .times(1749910805, 1749911705)
        .map("07maps/tournament desert")
        .money("10000")
        .seed(1534920373)
        .withSlots(fill({SageSlot::human("Vortex", 2, 5, -1, "C0A80102"),
                     SageSlot::human("Kestrel", 3, 10, -1, "C0A80103")}))
        .body(playedBody(SageMagic::Generals, {{true, 96}, {true, 74, 880}}, 882, 30,
                         {{195, u"tanks at the bridge"}, {610, u"gg soon"}}))
        .rating("R08");
    write(dir, "ZH 1v1 Tournament Desert.rep", zh1v1.build());

    SageReplayBuilder zh2v2(SageMagic::Generals);
    // Marlin leaves at 1580 s marked dropped, so his leave order carries false; the computer in
    // slot four gets no commands.
    zh2v2.date({2025, 6, 7, 21, 3, 44, 0})
        .times(1750021424, 1750023100)
        .map("03maps/twilight flame")
        .money("20000")
        .seed(21160562)
        .recorderSlot(1)
        .withSlots(fill({SageSlot::human("Nimbus", 2, -1, 0, "1AD69000"),
                     SageSlot::human("Halyard", -1, 7, 0, "1A6F5000"),
                     SageSlot::human("Marlin", 4, 12, 1, "1ADF2000"),
                     SageSlot::computer('H', 5, -1, 1)}))
        .body(playedBody(SageMagic::Generals, {{true, 88}, {true, 61}, {true, 120, 1580, false, true}, {false}},
                         1650, 30));
    write(dir, "ZH 2v2 Twilight Flame.rep", zh2v2.build());

    SageReplayBuilder bfme2(SageMagic::Bfme2);
    // This body runs at 5 frames a second; Grimbold goes silent at 1120 s, so no leave order is
    // written and only his commands stop.
    bfme2.date({2025, 10, 5, 31, 16, 36, 0})
        .fileName(u"Fords 1v1")
        .exeBytes(0xEA726CD1)
        .map("387maps/map mp fords of isen ii")
        .seed(232204328)
        .withSlots(fill({SageSlot::human("Elendur", 1, 3, 0, "AA94501"),
                     SageSlot::human("Grimbold", 2, 8, 1, "AA94502")}))
        .body(playedBody(SageMagic::Bfme2, {{true, 64}, {true, 58, 1120, true}}, 1260, 5));
    write(dir, "BFME2 Fords of Isen II.bfme2replay", bfme2.build());

    SageReplayBuilder cnc3(SageMagic::Cnc3);
    SageSlot tagged = SageSlot::human("Lewin", -1, 7, -1, "177EC193");
    tagged.clanTag = "GR";
    cnc3.date({2014, 2, 3, 19, 23, 38, 49})
        .mapTitle(u"Tournament Arena")
        .seed(-872810282)
        .withSlots(fill({tagged, SageSlot::human("Physick", -1, 8, -1, "4232E874"),
                     SageSlot::human("Watcher", -1, 2, -1, "0")}))
        .onlinePlayers({{419226412u, u"Lewin"}, {410958777u, u"Physick"}})
        .footerFrames(8621)
        .body([] {
            std::string chunks;
            // One chunk every seven frames up to the footer's 8621, with the second argument
            // cycling through 1 to 4.
            for (std::uint32_t t = 1; t <= 8621; t += 7) chunks += Cnc3Chunk(t, 1 + t % 4, "cmd");
            return chunks + Cnc3EndOfBody();
        }());
    write(dir, "CNC3 Tournament Arena.CNC3Replay", cnc3.build());

    SupComArmy commander;
    commander.name = "Brackman";
    commander.ownerId = "1029384";
    commander.colour = 3.0f;
    commander.faction = 3.0f;
    SupComArmy rival;
    rival.name = "Ivanova";
    rival.ownerId = "2210987";
    rival.armyName = "ARMY_2";
    rival.colour = 1.0f;
    rival.faction = 1.0f;
    rival.team = 3.0f;
    SupComArmy machine;
    machine.name = "Sorian";
    machine.armyName = "ARMY_3";
    machine.human = false;
    machine.ai = "adaptive";
    machine.colour = 4.0f;
    machine.faction = 2.0f;
    machine.team = 3.0f;
    // The armies are written into the header in this order.
    write(dir, "SUPCOM Setons Clutch.SupremeCommanderReplay",
          SupComReplayBuilder().armies({commander, rival, machine}).build());

    // Lists shorter than eight are padded with zeroed players that have an empty name.
    std::vector<RolPlayer> legends = {RolPlayer{"3", "3", "1", "1", "1", "Giacomo"},
                                      RolPlayer{"3", "0", "3", "2", "1", "Arri"},
                                      RolPlayer{"1", "2", "4", "2", "4", "Czin"}};
    while (legends.size() < 8) legends.push_back(RolPlayer{"0", "0", "0", "0", "0", ""});
    write(dir, "ROL Playback - Ascendance.rec",
          RolReplayBuilder().seed("99182").players(legends).serverIp("192.168.1.20").build());

    write(dir, "CoH Semois 1v1.rec", RelicReplayBuilder(false).build());
    // The Dawn of War sample uses a 5000-byte gap before the players instead of the constructor's
    // 200000.
    write(dir, "DoW Fata Morgana 1v1.rec", RelicReplayBuilder(true).gapBeforePlayers(5000).build());
    return 0;
}
