#include "databases/ListsOffNotice.h"

#include "replays/GameClass.h"

namespace vx {

std::string GameShortName(const GameClass& game) {
    static const std::pair<const char*, const char*> names[] = {
        {"ZH", "Zero Hour"},
        {"CCG", "Generals"},
        {"CNC3", "Tiberium Wars"},
        {"BFME", "The Battle for Middle-earth"},
        {"BFME2", "The Battle for Middle-earth II"},
        {"ROTWK", "Rise of the Witch-King"},
        {"ROL", "Rise of Legends"},
        {"CoH", "Company of Heroes"},
        {"DoW", "Dark Crusade"},
        {"SUPCOM", "Supreme Commander"},
    };
    for (const auto& [code, name] : names) {
        if (game.Code == code) return name;
    }
    return game.Title;
}

std::string ListsOffNotice(const GameClass& game, bool installationMissing) {
    return GameShortName(game) + "'s player lists are off" +
           (installationMissing ? ": no installation was found." : ".") +
           " Turn them on in Options \u2192 Databases.";
}

}  // namespace vx
