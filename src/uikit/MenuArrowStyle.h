#pragma once

#include <QProxyStyle>

namespace vx {

// The style of a tool button whose arrow opens a menu beside its own click
// (Databases, Help): the arrow's part is as wide as a finger's tip rather
// than the few pixels of the glyph, so that a click on the ▾ opens the menu
// and never lands on the button beside it.
class MenuArrowStyle final : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    static constexpr int kArrowWidth = 20;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace vx
