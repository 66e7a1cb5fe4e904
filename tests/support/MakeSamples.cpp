// Writes the sample replays shipped in data/samples/ (run by hand when the
// builder changes: vx_make_samples data/samples).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"

using namespace vx::test;

namespace {

void write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout << (dir / name).string() << '\n';
}

std::vector<SageSlot> fill(std::vector<SageSlot> slots) {
    while (slots.size() < 8) slots.push_back(SageSlot::empty());
    return slots;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "data/samples";
    std::filesystem::create_directories(dir);

    SageReplayBuilder zh1v1(SageMagic::Generals);
    zh1v1.date({2025, 6, 6, 14, 20, 5, 0})
        .times(1749910805, 1749911705)
        .map("07maps/tournament desert")
        .money("10000")
        .seed(1534920373)
        .withSlots(fill({SageSlot::human("Vortex", 2, 5, -1, "C0A80102"),
                     SageSlot::human("Kestrel", 3, 10, -1, "C0A80103")}))
        .rating("R08");
    write(dir, "ZH 1v1 Tournament Desert.rep", zh1v1.build());

    SageReplayBuilder zh2v2(SageMagic::Generals);
    zh2v2.date({2025, 6, 7, 21, 3, 44, 0})
        .times(1750021424, 1750023100)
        .map("03maps/twilight flame")
        .money("20000")
        .seed(21160562)
        .recorderSlot(1)
        .withSlots(fill({SageSlot::human("Nimbus", 2, -1, 0, "1AD69000"),
                     SageSlot::human("Halyard", -1, 7, 0, "1A6F5000"),
                     SageSlot::human("Marlin", 4, 12, 1, "1ADF2000"),
                     SageSlot::computer('H', 5, -1, 1)}));
    write(dir, "ZH 2v2 Twilight Flame.rep", zh2v2.build());

    SageReplayBuilder bfme2(SageMagic::Bfme2);
    bfme2.date({2025, 10, 5, 31, 16, 36, 0})
        .fileName(u"Fords 1v1")
        .exeBytes(0xEA726CD1)
        .map("387maps/map mp fords of isen ii")
        .seed(232204328)
        .withSlots(fill({SageSlot::human("Elendur", 1, 3, 0, "AA94501"),
                     SageSlot::human("Grimbold", 2, 8, 1, "AA94502")}));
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
        .footerFrames(8621);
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
    write(dir, "SUPCOM Setons Clutch.SupremeCommanderReplay",
          SupComReplayBuilder().armies({commander, rival, machine}).build());

    std::vector<RolPlayer> legends = {RolPlayer{"3", "3", "1", "1", "1", "Giacomo"},
                                      RolPlayer{"3", "0", "3", "2", "1", "Arri"},
                                      RolPlayer{"1", "2", "4", "2", "4", "Czin"}};
    while (legends.size() < 8) legends.push_back(RolPlayer{"0", "0", "0", "0", "0", ""});
    write(dir, "ROL Playback - Ascendance.rec",
          RolReplayBuilder().seed("99182").players(legends).serverIp("192.168.1.20").build());

    write(dir, "CoH Semois 1v1.rec", RelicReplayBuilder(false).build());
    write(dir, "DoW Fata Morgana 1v1.rec", RelicReplayBuilder(true).gapBeforePlayers(5000).build());
    return 0;
}
