/*
 * Forwards Pellor's port calls to the host's function table, passing the host as the first
 * argument each time.
 */
#include "pellor/HostPorts.h"

namespace vx::pellor {

void HostPorts::wait(int milliseconds) {
    // A zero or negative wait makes no host call, so the cast to uint32_t only ever sees positive
    // values.
    if (milliseconds > 0) m_host->api->wait(m_host, static_cast<uint32_t>(milliseconds));
}

bool HostPorts::addPage(const std::string& caption, const std::string& tabCaption, int tabIcon) {
    VxPage* page = m_host->api->addPage(m_host, caption.c_str());
    // The caption and icon are set only on a page the host actually created.
    if (page == nullptr) return false;
    m_host->api->setTabCaption(m_host, page, tabCaption.c_str());
    m_host->api->setTabIcon(m_host, page, tabIcon);
    return true;
}

void HostPorts::setDescription(const std::string& text) {
    m_host->api->setDescription(m_host, text.c_str());
}

void HostPorts::setStatus(const std::string& text, std::uint32_t colourBgr) {
    // The page is found by the index the plug-in was given, kept in its byte.
    m_host->api->setStatus(m_host, text.c_str(), m_host->pluginByte, colourBgr);
}

void HostPorts::error(const std::string& text) {
    m_host->api->message(m_host, 2, text.c_str());
}

}  // namespace vx::pellor
