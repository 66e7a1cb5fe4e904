#pragma once

#include "platform/Trash.h"

namespace vx::platform {

// The freedesktop trash of the user ($XDG_DATA_HOME/Trash), through Qt.
class DesktopTrash final : public Trash {
public:
    std::string moveToTrash(const std::filesystem::path& path) override;
};

}  // namespace vx::platform
