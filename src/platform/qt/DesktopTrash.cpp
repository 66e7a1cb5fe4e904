#include "platform/qt/DesktopTrash.h"

#include <QFile>
#include <QString>

namespace vx::platform {

std::string DesktopTrash::moveToTrash(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (file.moveToTrash()) return {};
    const QString reason = file.errorString();
    return reason.isEmpty() ? std::string("the trash could not take it") : reason.toStdString();
}

}  // namespace vx::platform
