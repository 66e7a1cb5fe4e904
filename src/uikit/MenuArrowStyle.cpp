/*
 * Widens only the menu-button indicator metric to at least kArrowWidth; all other metrics pass
 * through unchanged.
 */
#include "uikit/MenuArrowStyle.h"

#include <algorithm>

namespace vx {

int MenuArrowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_MenuButtonIndicator ? std::max(base, kArrowWidth) : base;
}

}  // namespace vx
