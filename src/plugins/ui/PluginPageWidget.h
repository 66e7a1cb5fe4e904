#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;

namespace vx {

// A plug-in's page in the Options window: its caption in a header across the
// top, its description filling the middle and its status line at the bottom.
// Plug-in texts are shown as plain text, "\r\n" breaking the line.
class PluginPageWidget final : public QWidget {
    Q_OBJECT

public:
    PluginPageWidget(int number, const QString& caption, QWidget* parent = nullptr);

    void setDescription(const QString& text);
    // colourBgr as the plug-in gives it: 0x00BBGGRR.
    void setStatus(const QString& text, std::uint32_t colourBgr);

    static QString plainText(const QString& pluginText);

private:
    QLabel* m_header;
    QLabel* m_description = nullptr;
    QLabel* m_status;
};

}  // namespace vx
