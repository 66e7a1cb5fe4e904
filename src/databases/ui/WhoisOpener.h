#pragma once

#include <QString>

#include <functional>

namespace vx {

class GameCatalogue;
class Settings;
class UserMessages;
struct WhoisTarget;

// Opens whois pages and players' profile pages: the address from the [Web]
// settings, shown in the whois window or the desktop's browser; when a site
// is not set, which setting is empty and where.
class WhoisOpener final {
public:
    WhoisOpener(const GameCatalogue& games, Settings& settings, UserMessages* messages,
                std::function<void(const QString& url)> openUrl,
                std::function<void(const QString& url, const QString& caption)> showWhois);

    // The whois lookup of an identity (or, for profile pages by name, a
    // player name) of a game: the whois service or the game's profile page.
    void lookup(int game, const QString& value) const;
    // "Apply Whois to another IP or UID...": asks until the answer is valid
    // or the user gives up.
    void askAndLookup() const;

private:
    void open(const WhoisTarget& target, bool missingProfile, const QString& caption, const QString& noSite) const;

    const GameCatalogue& m_games;
    Settings& m_settings;
    UserMessages* m_messages;
    std::function<void(const QString&)> m_openUrl;
    std::function<void(const QString&, const QString&)> m_showWhois;
};

}  // namespace vx
