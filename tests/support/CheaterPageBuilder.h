#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vx::test {

// Writes forum pages shaped like the community's cheater-list topics: Zero
// Hour posts by number, Generals post cells, each holding HTML lines.
class CheaterPageBuilder {
public:
    // A Zero Hour post (numbered) with its HTML body; closed unless open is set.
    CheaterPageBuilder& zeroHourPost(std::string number, std::string html, bool closed = true) {
        m_body += "<div class=\"postcolor\" id='post-" + number + "'>" + html + "</div>";
        if (closed) m_body += "<!--IBF.ATTACHMENT_" + number + "-->";
        return *this;
    }
    // A Generals post cell with its HTML body.
    CheaterPageBuilder& generalsPost(std::string html) {
        m_body += "<td width=\"100%\" valign=\"top\" class=\"post2\">" + html + "<!--IBF.ATTACHMENT_x-->";
        return *this;
    }
    std::string build() const { return "<html><body>\n" + m_body + "\n</body></html>"; }

private:
    std::string m_body;
};

}  // namespace vx::test
