/*
 * Turns the plug-in host's calls into Options-window pages. pageAdded makes a PluginPageWidget and
 * keeps it at slot number - 1 of m_pages, and the later calls find it by the same 1-based number;
 * pagesRemoved takes every page off the host and deletes it. Every call that draws on the host
 * first checks m_guard, a QPointer that turns null once the window is gone. Messages go to
 * UserMessages by kind, and hot keys go to GlobalHotKeys, with the settings word of each held key
 * kept in m_words.
 */
#include "plugins/ui/QtPluginPages.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include "platform/qt/GlobalHotKeys.h"
#include "plugins/ui/PluginPageWidget.h"
#include "uikit/PageHost.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// The video plug-in's tab icon; other indexes get a plain page.
constexpr int kVideoIcon = 30;

}  // namespace

QtPluginPages::QtPluginPages(PageHost* pages, QWidget* guard, UserMessages& messages,
                             platform::GlobalHotKeys* hotKeys, std::uintptr_t mainWindow)
    : m_host(pages), m_guard(guard), m_messages(messages), m_hotKeys(hotKeys), m_mainWindow(mainWindow) {}

QtPluginPages::~QtPluginPages() = default;

PluginPageWidget* QtPluginPages::page(int number) const {
    // Numbers run from 1. Zero, negatives and numbers past the last slot give null, and so does a
    // page already deleted, because each slot is a QPointer.
    if (number < 1 || number > static_cast<int>(m_pages.size())) return nullptr;
    return m_pages[static_cast<std::size_t>(number - 1)].data();
}

void QtPluginPages::pageAdded(int number, const std::string& caption) {
    if (m_guard == nullptr) return;
    auto* widget = new PluginPageWidget(number, qs(caption));
    // Pages may arrive out of order: adding page 3 first grows m_pages to three slots, and slots 1
    // and 2 stay null until their pages come.
    if (static_cast<int>(m_pages.size()) < number) m_pages.resize(static_cast<std::size_t>(number));
    m_pages[static_cast<std::size_t>(number - 1)] = widget;
    // The tab shows only the first line of the caption.
    m_host->addPage(widget, PluginPageWidget::plainText(qs(caption)).section(QLatin1Char('\n'), 0, 0));
}

void QtPluginPages::descriptionSet(int number, const std::string& text) {
    if (PluginPageWidget* p = page(number)) p->setDescription(qs(text));
}

void QtPluginPages::statusSet(int number, const std::string& text, std::uint32_t colourBgr) {
    if (PluginPageWidget* p = page(number)) p->setStatus(qs(text), colourBgr);
}

void QtPluginPages::tabCaptionSet(int number, const std::string& text) {
    PluginPageWidget* p = page(number);
    if (p == nullptr || m_guard == nullptr) return;
    m_host->setPageCaption(p, PluginPageWidget::plainText(qs(text)));
}

void QtPluginPages::tabIconSet(int number, int icon) {
    PluginPageWidget* p = page(number);
    if (p == nullptr || m_guard == nullptr) return;
    const QStyle::StandardPixmap which = icon == kVideoIcon ? QStyle::SP_MediaPlay : QStyle::SP_FileIcon;
    // A negative icon clears the tab's icon. kVideoIcon gets the media-play icon and every other
    // index gets the file icon.
    m_host->setPageIcon(p, icon < 0 ? QIcon() : QApplication::style()->standardIcon(which));
}

void QtPluginPages::pagesRemoved() {
    for (const QPointer<PluginPageWidget>& p : m_pages) {
        if (p != nullptr && m_guard != nullptr) m_host->removePage(p.data());
        delete p.data();
    }
    m_pages.clear();
}

void QtPluginPages::message(int kind, const std::string& text) {
    const QString t = PluginPageWidget::plainText(qs(text));
    if (kind == 2) {
        m_messages.error(t);
    } else if (kind == 1) {
        m_messages.warning(t);
    } else {
        m_messages.information(t);
    }
}

bool QtPluginPages::grabHotKey(int id, int word) {
    if (m_hotKeys == nullptr) return false;
    if (m_hotKeys->registerKey(id, word) != platform::GlobalHotKeys::Result::Registered) {
        // The id is unregistered as well before the grab reports failure.
        m_hotKeys->unregisterKey(id);
        return false;
    }
    m_words[id] = word;
    return true;
}

void QtPluginPages::releaseHotKey(int id) {
    if (m_hotKeys != nullptr) m_hotKeys->unregisterKey(id);
    m_words.erase(id);
}

int QtPluginPages::wordOf(int id) const {
    const auto it = m_words.find(id);
    return it == m_words.end() ? 0 : it->second;
}

}  // namespace vx
