/*
 * Turns downloaded forum pages that list cheaters into name and UID entries and files them into
 * the player databases. ReadCheaterPage cuts the posts out of the page, for game 1 by post cell
 * and attachment markers and otherwise by the post numbers in kZeroHourPosts. It flattens each
 * post to text with CheaterHtmlToText and walks the lines: heading lines set a category, and
 * CheaterLineParser turns list lines into a name and UID pair. addEntry fills a missing half from
 * the previous entry and picks list and description from game and category; FileCheaterEntries
 * then adds each entry to the store and marks which were added.
 */
#include "databases/CheaterListPage.h"

#include <algorithm>
#include <cctype>

#include "core/Text.h"
#include "databases/DatabaseType.h"
#include "databases/PlayerDatabases.h"
#include "replays/ReplaySummary.h"

namespace vx {

namespace {

// Checked only at the very start of the page.
constexpr std::string_view kWarningPage = "<b>IPB WARNING</b>";
constexpr std::string_view kPostCell = "<td width=\"100%\" valign=\"top\" class=\"post";
constexpr std::string_view kAttachment = "<!--IBF.ATTACHMENT_";
// Posts are searched for in this order, and their text is appended in this order.
constexpr const char* kZeroHourPosts[] = {
    "1617660", "1617662", "1617668", "1617671", "1617673", "1617676", "1617680", "1617682", "1617685", "1617686",
    "1617689", "1617691", "1617693", "1617694", "1617695", "1617699", "1617701", "1617708", "1617710", "1617713",
    "1617714", "1617719", "1617721", "1617725", "1617726", "1617727", "1617731", "1617734",
};

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    // Builds a new string and resumes after each replacement, so text produced by to is never
    // matched again.
    for (std::size_t at; (at = s.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        out.append(s, pos, at - pos);
        out.append(to);
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// The UID after a separator: from the first hexadecimal digit on, eight
// characters, trimmed and padded on the left with "0" to eight.
std::optional<std::string> uidFrom(std::string_view line, std::size_t from) {
    const std::string upper = text::toUpper(line.substr(std::min(from, line.size())));
    std::size_t k = 0;
    while (k < upper.size() && !((upper[k] >= '0' && upper[k] <= '9') || (upper[k] >= 'A' && upper[k] <= 'F'))) ++k;
    if (k >= upper.size()) return std::nullopt;
    // The eight characters may include non-hex ones; both callers check the result with IsHexText.
    std::string uid = text::trim(std::string_view(upper).substr(k, 8));
    if (uid.size() < 8) uid.insert(0, 8 - uid.size(), '0');
    return uid;
}

// The name part without anything from "<!" on, trimmed.
std::string cleanName(std::string_view name) {
    const std::size_t cut = name.find("<!");
    return text::trim(cut == std::string_view::npos ? name : name.substr(0, cut));
}

int zeroHourCategory(const std::string& line) {
    const std::string upper = text::toUpper(line);
    if (upper.find("CONVICTED MAPHACKER") != std::string::npos) return 0;
    if (upper.find("MISMATCHERS LIST") != std::string::npos) return 1;
    if (upper.find("DISCONNECTORS LIST") != std::string::npos) return 2;
    if (upper.find("SCUD-BUG ABUSER") != std::string::npos) return 3;
    // Any other line gives 4, so every non-list line starts a category.
    return 4;
}

std::optional<int> generalsCategory(const std::string& line) {
    // Exact-case matches; nullopt means the line is not a heading and goes to the parser.
    if (line.find("- CCG MH-Reviewers' MH-list") != std::string::npos) return 0;
    if (line.find("- Convicted Mismatchers' List") != std::string::npos) return 1;
    if (line.find("- Disconnectors") != std::string::npos) return 2;
    if (line.find("- CCG Scud/Tunnel/Patriot Cheat Abusers list") != std::string::npos) return 3;
    return std::nullopt;
}

std::string description(int game, int category) {
    // For game 0, categories 1..4 each have a text; for any other game, 1 and 2 share one, 3 has
    // one, and the rest, 0 included, are empty.
    if (game == 0) {
        switch (category) {
            case 1: return "Mismatcher";
            case 2: return "Disconnector";
            case 3: return "ScudBug Abuser";
            case 4: return "Money Hacker/Other bugs";
            default: return {};
        }
    }
    switch (category) {
        case 1:
        case 2: return "Mismatcher/Disconnector";
        case 3: return "ScudBug Abuser/Money Hacker";
        default: return {};
    }
}

// The lines of a text but its last, trimmed; empty ones left out.
std::vector<std::string> listLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Splits only at CRLF; a lone LF stays inside a line.
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
        lines.push_back(text.substr(pos, end - pos));
    }
    // Callers append a CRLF, so the piece dropped below is empty and the last real line survives.
    lines.push_back(text.substr(pos));
    lines.pop_back();  // every line but the last
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        std::string t = text::trim(l);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

// Name and UID of the last entry added, kept across posts, so a line giving only one of them
// borrows the other.
struct Previous {
    std::string name, uid;
};

void addEntry(CheaterPage& out, int game, int category, std::pair<std::string, std::string> found, Previous& prev) {
    CheaterEntry e;
    // Example: a '-' line holding only an eight-hex UID gives an empty name and takes the previous
    // entry's name.
    e.name = found.first.empty() ? prev.name : found.first;
    e.uid = found.second.empty() ? prev.uid : found.second;
    e.category = category;
    // Category 0 goes to the MapHacker list and every other category to Special.
    e.list = category == 0 ? DbType::MapHacker : DbType::Special;
    e.description = description(game, category);
    prev = {e.name, e.uid};
    out.entries.push_back(std::move(e));
}

}  // namespace

std::optional<std::string> CheaterHtmlToText(std::string_view page, std::optional<std::string_view> startMarker,
                                             std::optional<std::string_view> endMarker) {
    std::string_view s = page;
    if (startMarker && endMarker) {
        const std::size_t a = page.find(*startMarker);
        const std::size_t b = page.find(*endMarker);
        if (a == std::string_view::npos || b == std::string_view::npos || b < a) return std::nullopt;
        // The slice runs from the start marker to the first character of the end marker; a missing
        // marker or an end before the start gives nullopt.
        s = page.substr(a, b - a + 1);
    }
    // Reads past the end as NUL, so lookaheads near the end need no bounds checks.
    auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
    std::string out;
    bool tag = false;
    for (std::size_t j = 0; j < s.size(); ++j) {
        const char c = s[j];
        // Source line breaks are dropped; output breaks come only from br tags and list item
        // boundaries.
        if (c == '\r' || c == '\n') continue;
        if (c == '<') {
            tag = true;
            // A tag whose name starts with "li" opens a list item and is marked "[*]", the prefix
            // CheaterLineParser looks for.
            if (at(j + 1) == 'l' && at(j + 2) == 'i') out += "[*]";
            continue;
        }
        if (c == '>') {
            tag = false;
            continue;
        }
        if (tag) {
            // Inside a tag only "br /" and an item boundary produce output; the rest of the tag is
            // dropped.
            if (s.substr(j, 4) == "br /") out += "\r\n";
            // "/li><li": one list item ends and the next begins.
            if (c == '/' && at(j + 1) == 'l' && at(j + 2) == 'i' && at(j + 5) == 'l' && at(j + 6) == 'i') out += "\r\n";
            continue;
        }
        if (c == '&' && at(j + 1) == '#') {
            const std::size_t semi = s.find(';', j + 2);
            // A reference without its ";" is no reference.
            if (semi != std::string_view::npos) {
                const std::string_view digits = s.substr(j + 2, semi - j - 2);
                if (!digits.empty() && digits.size() <= 3 &&
                    std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) {
                    // At most three digits, so stoi cannot overflow; example: "&#233;" appends
                    // U+00E9 as UTF-8, while "&#10;" is dropped.
                    const int code = std::stoi(std::string(digits));
                    // Control characters would make names a database load rejects.
                    if (code < 255 && (code >= 32 || code == '\t')) text::appendUtf8(out, static_cast<char32_t>(code));
                }
                // Jumping to the ';' also drops references that fail the digit checks.
                j = semi;
                continue;
            }
        }
        // A blank is kept only when text follows it; example: "a  \tb" keeps just the tab before
        // 'b', and a blank before a tag goes.
        if ((c == '\t' || c == ' ') && j + 1 < s.size()) {
            const char next = s[j + 1];
            if (next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == '<') continue;
        }
        out.push_back(c);
    }
    replaceAll(out, "&quot;", "\"");
    replaceAll(out, "&apos;", "'");
    replaceAll(out, "&gt;", ">");
    replaceAll(out, "&lt;", "<");
    // "&amp;" goes last: done first, "&amp;lt;" would become "&lt;" and then "<".
    replaceAll(out, "&amp;", "&");
    return out;
}

std::optional<std::pair<std::string, std::string>> CheaterLineParser::parse(std::string_view line) {
    if (line.size() < 3) return std::nullopt;
    // Example: "[*]Name - 1a2b3c4d" finds " - " at 7, so the name part is "Name" and the UID is
    // "1A2B3C4D".
    if (line.substr(0, 3) == "[*]") {
        m_skip = false;
        std::size_t i = line.find(" - ");
        if (i == std::string_view::npos) i = line.find(" = ");
        // Separators are tried in order: " - ", " = ", the first space, a '-' nine from the end,
        // then eight hex characters at the end.
        if (i == std::string_view::npos) i = line.find(' ');
        if (i == std::string_view::npos && line.size() >= 9 && line[line.size() - 9] == '-') i = line.size() - 9;
        // The eight hexadecimal characters at the end: the name is what stands before them.
        if (i == std::string_view::npos && line.size() >= 8 && IsHexText(line.substr(line.size() - 8))) i = line.size() - 8;
        // A separator inside the "[*]" prefix leaves no name, so the line is refused.
        if (i == std::string_view::npos || i < 3) return std::nullopt;
        const std::string_view namePart = line.substr(3, i - 3);
        // Hexadecimal text is enough here, zero included; refusing zero is
        // the add rule's business, so such an entry is still listed.
        const auto uid = uidFrom(line, i);
        if (!uid || !IsHexText(*uid)) return std::nullopt;
        return std::pair{cleanName(namePart), *uid};
    }
    if (line.front() == '-') {
        // A '-' line is dropped once while m_skip is set, and that clears it; a "[*]" line clears
        // it too.
        if (m_skip) {
            m_skip = false;
            return std::nullopt;
        }
        std::string_view rest = line.substr(1);
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        std::size_t i = rest.find(" - ");
        if (i == std::string_view::npos) i = rest.find(" = ");
        if (i == std::string_view::npos) i = rest.find("- ");
        // A space nine from the end of a text longer than eleven marks a trailing eight-character
        // UID.
        if (i == std::string_view::npos && rest.size() > 11 && rest[rest.size() - 9] == ' ') i = rest.size() - 9;
        // With no separator the text is either a bare eight-hex UID or a bare name; addEntry fills
        // the missing half from the previous entry.
        if (i == std::string_view::npos) {
            const std::string whole = cleanName(rest);
            if (whole.size() == 8 && IsHexText(whole)) return std::pair{std::string(), whole};
            return std::pair{whole, std::string()};
        }
        const auto uid = uidFrom(rest, i);
        if (!uid || !IsHexText(*uid)) return std::nullopt;
        return std::pair{cleanName(rest.substr(0, i)), *uid};
    }
    return std::nullopt;
}

CheaterPage ReadCheaterPage(std::string page, int game, bool gameChecked) {
    CheaterPage out;
    // NUL bytes go as the page is received, so they never split a marker or
    // a character reference.
    std::erase(page, '\0');
    if (page.compare(0, kWarningPage.size(), kWarningPage) == 0) {
        out.error = "The page you requested is currently unavailable, try again later";
        return out;
    }
    if (!gameChecked) {
        out.error = "This game is disabled. You can enable it in Options -> Databases";
        return out;
    }
    page += "\r\n";
    CheaterLineParser parser(true);
    Previous prev;
    if (game == 1) {
        std::size_t scan = 0;
        for (;;) {
            // Each post runs from a post cell to the next attachment marker; the next search
            // starts just past that marker's first byte.
            const std::size_t start = page.find(kPostCell, scan + 1);
            if (start == std::string::npos) break;
            const std::size_t end = page.find(kAttachment, start);
            if (end == std::string::npos) break;
            const std::string post = page.substr(start, end - start);
            scan = end;
            if (post.empty()) break;
            // Each post ends with a line break, so its last line counts too.
            const std::string text = CheaterHtmlToText(post, std::nullopt, std::nullopt).value_or("") + "\r\n";
            out.text += text;
            // The category restarts at 0 for each post, until a heading line sets it.
            int category = 0;
            for (const std::string& line : listLines(text)) {
                if (const auto c = generalsCategory(line)) {
                    category = *c;
                } else if (auto found = parser.parse(line)) {
                    addEntry(out, game, category, std::move(*found), prev);
                }
            }
        }
        return out;
    }
    for (const char* post : kZeroHourPosts) {
        const std::string start = std::string("<div class=\"postcolor\" id='post-") + post + "'>";
        // A post absent from the page is skipped, but a present post whose end marker is missing
        // or comes before it fails the whole page and clears the entries.
        if (page.find(start) == std::string::npos) continue;
        const std::string end = std::string("<!--IBF.ATTACHMENT_") + post + "-->";
        const auto text = CheaterHtmlToText(page, start, end);
        if (!text) {
            out.entries.clear();
            out.error = std::string("Downloaded Page has invalid format. Error in the post #") + post +
                        ".\r\nPlease report this problem as soon as you can.";
            return out;
        }
        out.text += *text + "\r\n";
    }
    int category = 0;
    for (const std::string& line : listLines(out.text)) {
        // Every line that is not a list line sets the category, falling to 4 when it names none of
        // the phrases.
        if (line.substr(0, 3) != "[*]" && line.front() != '-') category = zeroHourCategory(line);
        bool excluded = false;
        // Lines holding these words are skipped even if they look like entries; a heading holding
        // them has already set the category above.
        for (const char* word : {"Convicted", "Intentional", "Other in-game", "Abusers of other"}) {
            if (line.find(word) != std::string::npos) excluded = true;
        }
        if (excluded) continue;
        if (auto found = parser.parse(line)) addEntry(out, game, category, std::move(*found), prev);
    }
    return out;
}

std::string FilingName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // Drops every byte below 0x20; UTF-8 bytes are 0x80 or more as unsigned and are kept.
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    }
    return out;
}

int FileCheaterEntries(PlayerDatabases& store, int game, std::vector<CheaterEntry>& entries) {
    int added = 0;
    for (CheaterEntry& e : entries) {
        std::string name;
        std::string uid;
        assignLimited(name, FilingName(e.name), limits::kName);
        assignLimited(uid, e.uid, limits::kUid);
        // An addPlayer result above zero counts as added; e.added is written back into the
        // caller's entries, hence the non-const reference.
        e.added = store.addPlayer(name, uid, game, e.list, DbTypeColour(e.list), e.description) > 0;
        added += e.added ? 1 : 0;
    }
    return added;
}

}  // namespace vx
