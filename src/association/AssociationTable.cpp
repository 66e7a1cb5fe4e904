/*
 * Builds the replay file types from the game catalogue, one class per distinct extension, and maps
 * each class onto keys under HKEY_CLASSES_ROOT. BuildAssociationTable groups the games, writes
 * descriptions and fills verbs from AssociationInputs. layout turns one class into key/value
 * pairs, which WriteAssociationRegistry writes in one batch and AssociationRegistered reads back
 * to compare. ClearAssociationRegistry works from the catalogue rather than a table, so it deletes
 * keys for every game's extension.
 */
#include "association/AssociationTable.h"

#include <algorithm>

#include "core/Text.h"
#include "platform/Registry.h"
#include "replays/GameCatalogue.h"

namespace vx {

using platform::RegistryRoot;

bool AssociationClass::hasVerb(const std::string& name) const {
    return std::any_of(verbs.begin(), verbs.end(), [&](const AssociationVerb& v) { return v.name == name; });
}

std::string AssociationClass::defaultVerb() const {
    // Locate is added to every written class, so it serves as the fallback double-click verb.
    return hasVerb("Open") ? "Open" : "Locate";
}

std::vector<AssociationClass> BuildAssociationTable(const GameCatalogue& games, const AssociationInputs& in) {
    std::vector<AssociationClass> table;
    for (int g = 0; g < kGameCount; ++g) {
        const std::string& ext = games[g].Extension;
        // Extensions match case-insensitively, so ".rep" and ".REP" share one class spelled as the
        // first such game in catalogue order has it.
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const AssociationClass& c) { return text::iequals(c.extension, ext); });
        if (it == table.end()) {
            AssociationClass c;
            c.extension = ext;
            // substr(1) drops the leading dot, so ".rep" gives "VantrixAssociation(rep)"; the MIME
            // suffix is also lower-cased.
            c.className = "VantrixAssociation(" + ext.substr(1) + ")";
            c.mimeType = "application/x-vantrix-" + text::toLower(ext.substr(1));
            table.push_back(std::move(c));
            it = table.end() - 1;
        }
        it->games.push_back(g);
    }
    for (AssociationClass& c : table) {
        c.description = "Replay of ";
        for (std::size_t i = 0; i < c.games.size(); ++i) {
            // Three games A, B, C give "Replay of A, B or C"; two give "Replay of A or B".
            if (i > 0) c.description += i + 1 == c.games.size() ? " or " : ", ";
            c.description += games[c.games[i]].Title;
        }
    }
    for (AssociationClass& c : table) {
        // C&C3 replays are not associated; they only get their type.
        c.written = !(c.games.size() == 1 && c.games[0] == kCNC3);
        if (!c.written) continue;
        // Open is added only when the double-click action is not 0 and some game of the class
        // other than kCNC3 and kSUPCOM has an install path.
        const bool open = in.defOp != 0 && std::any_of(c.games.begin(), c.games.end(), [&](int g) {
                              return g != kCNC3 && g != kSUPCOM && !games[g].InstallPath.empty();
                          });
        if (open) {
            AssociationVerb v{"Open", "Open Replay in a corresponding game", in.programPath, in.programPath,
                              "CopyRepAndLaunchGame(%1)", {}};
            if (in.fast) v.switches.push_back("/fast");
            c.verbs.push_back(v);
        }
        c.verbs.push_back({"Locate", "View In Vantrix", in.programPath, in.programPath, "Open(%1)", {}});
        AssociationVerb rename{"AutoRename", "AutoRename", in.programPath, in.programPath, "Rename(%1)", {}};
        if (in.startMinimizedInAutorename) rename.switches.push_back("/minimized");
        c.verbs.push_back(rename);
        for (AssociationVerb& v : c.verbs) {
            // Switches are appended only after all verbs exist, so Open with fast set becomes
            // "<programPath> /fast".
            for (const std::string& s : v.switches) v.command += " " + s;
        }
    }
    return table;
}

namespace {

struct Value {
    std::string key;
    std::string value;
};

std::vector<Value> layout(const AssociationClass& c, const std::string& iconPath) {
    const std::string cls = "\\" + c.className;
    std::vector<Value> out = {
        {"\\" + c.extension.substr(0), c.className},
        {cls, "Vantrix Files Association"},
        {cls + "\\DefaultIcon", iconPath},
    };
    out[0].key = "\\" + c.extension;
    // The shell key's default names Open only when Open exists; otherwise no shell default is
    // written.
    if (c.hasVerb("Open")) out.push_back({cls + "\\shell", "Open"});
    for (const AssociationVerb& v : c.verbs) {
        const std::string verb = cls + "\\shell\\" + v.name;
        out.push_back({verb, v.caption});
        out.push_back({verb + "\\command", v.command});
        out.push_back({verb + "\\ddeexec", v.ddeexec});
        out.push_back({verb + "\\ddeexec\\application", "Vantrix"});
        out.push_back({verb + "\\ddeexec\\topic", "OpenReplayTopic"});
    }
    return out;
}

}  // namespace

bool WriteAssociationRegistry(platform::Registry& registry, const std::vector<AssociationClass>& table,
                              const std::string& iconPath, std::vector<std::string>* failed) {
    registry.beginBatch();
    bool ok = true;
    for (const AssociationClass& c : table) {
        if (!c.written) continue;
        // The class is written as it should be now: nothing of an earlier write stays.
        registry.deleteKey(RegistryRoot::ClassesRoot, "\\" + c.className);
        for (const Value& v : layout(c, iconPath)) {
            // Each value goes into its key's unnamed default value; a failed write is recorded and
            // the loop goes on, so one bad key does not stop the rest.
            if (!registry.writeString(RegistryRoot::ClassesRoot, v.key, "", v.value)) {
                ok = false;
                if (failed != nullptr) failed->push_back(v.key);
            }
        }
    }
    // A failed endBatch is reported even when every single key write succeeded.
    if (!registry.endBatch()) {
        ok = false;
        if (failed != nullptr) failed->push_back("(the registry file)");
    }
    return ok;
}

bool ClearAssociationRegistry(platform::Registry& registry, const GameCatalogue& games) {
    registry.beginBatch();
    // Runs over every game, so an extension shared by several games is deleted once per game.
    for (int g = 0; g < kGameCount; ++g) {
        const std::string& ext = games[g].Extension;
        registry.deleteKey(RegistryRoot::ClassesRoot, "\\" + ext);
        registry.deleteKey(RegistryRoot::ClassesRoot, "\\VantrixAssociation(" + ext.substr(1) + ")");
    }
    return registry.endBatch();
}

bool AssociationRegistered(const platform::Registry& registry, const AssociationClass& c, const std::string& iconPath) {
    // A class that is never written counts as registered, since nothing is expected of it.
    if (!c.written) return true;
    for (const Value& v : layout(c, iconPath)) {
        if (registry.readString(RegistryRoot::ClassesRoot, v.key, "") != v.value) return false;
    }
    // No verb beyond the ones it should have.
    for (const std::string& verb : registry.subKeys(RegistryRoot::ClassesRoot, "\\" + c.className + "\\shell")) {
        // A leftover verb, such as an Open from an earlier write that no longer qualifies, makes
        // the class count as not registered.
        if (!c.hasVerb(verb)) return false;
    }
    return true;
}

}  // namespace vx
