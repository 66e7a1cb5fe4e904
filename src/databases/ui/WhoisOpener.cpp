/*
 * Turns a game identity, or a typed IP or UID, into a whois or profile address taken from the
 * settings, then opens it or explains why it cannot. Both lookup and askAndLookup build a
 * WhoisTarget and pass it to open, which chooses between the whois window, the browser and a
 * message. A target with no error text goes to showWhois when it is a whois page and that callback
 * exists, and to openUrl otherwise.
 */
#include "databases/ui/WhoisOpener.h"

#include "databases/WhoisAddress.h"
#include "replays/GameCatalogue.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

WhoisOpener::WhoisOpener(const GameCatalogue& games, Settings& settings, UserMessages* messages,
                         std::function<void(const QString& url)> openUrl,
                         std::function<void(const QString& url, const QString& caption)> showWhois)
    : m_games(games),
      m_settings(settings),
      m_messages(messages),
      m_openUrl(std::move(openUrl)),
      m_showWhois(std::move(showWhois)) {}

void WhoisOpener::lookup(int gameIndex, const QString& value) const {
    const GameClass& game = m_games[gameIndex];
    const WhoisTarget target = WhoisForIdentity(game, toStd(value), m_settings.get(keys::webProfile(game.Code)),
                                                m_settings.get(keys::WebWhois));
    // missingProfile holds when the game has player ids but no profile link in the catalogue, and
    // its error is then shown only as a warning.
    open(target, game.has(kPlayerId) && game.ProfileLink.empty(), QStringLiteral("Whois"),
         target.profile ? QStringLiteral("No %1 profile site is set: Options.ini [Web] Profile%2")
                              .arg(qs(GameShortName(game)), qs(game.Code))
                        : QStringLiteral("No whois site is set: Options.ini [Web] Whois"));
}

void WhoisOpener::askAndLookup() const {
    if (m_messages == nullptr) return;
    for (;;) {
        const std::optional<QString> answer =
            m_messages->askText(QStringLiteral("Custom Whois"), QStringLiteral("Enter IP or UID"));
        if (!answer) return;
        const std::optional<std::string> address = CustomWhoisAddress(toStd(*answer));
        // An answer that yields an empty address ends the dialog silently, just like Cancel.
        if (address && address->empty()) return;
        if (address) {
            open(WhoisServiceUrl(m_settings.get(keys::WebWhois), *address), false, QStringLiteral("WHOIS"),
                 QStringLiteral("No whois site is set: Options.ini [Web] Whois"));
            return;
        }
        // There is no valid address here. Only Yes asks again; No or Cancel ends the loop.
        if (m_messages->askYesNoCancel(QStringLiteral("Invalid UID!!! Try again ?"), true) != UserMessages::Answer::Yes) {
            return;
        }
    }
}

void WhoisOpener::open(const WhoisTarget& target, bool missingProfile, const QString& caption,
                       const QString& noSite) const {
    if (target.error.empty()) {
        if (!target.profile && m_showWhois) {
            m_showWhois(qs(target.url), caption);
        } else if (m_openUrl) {
            m_openUrl(qs(target.url));
        }
        return;
    }
    // With no message sink, errors are dropped without a sound.
    if (m_messages == nullptr) return;
    // The settings hint is added only when no address came out at all and a hint was given.
    if (missingProfile) {
        m_messages->warning(qs(target.error));
    } else if (target.url.empty() && !noSite.isEmpty()) {
        // No site to open: which setting is empty and where it is.
        m_messages->error(qs(target.error) + QStringLiteral("\n") + noSite);
    } else {
        m_messages->error(qs(target.error));
    }
}

}  // namespace vx
