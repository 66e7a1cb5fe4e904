/*
 * Entry point that chooses between two modes. Arguments recognised as an update command run as a
 * console command under QCoreApplication, with the standard streams and the executable's path. All
 * others show the window wizard under QApplication. Both modes read the environment through the
 * Linux platform lookup.
 */
#include <QApplication>

#include <iostream>

#include "platform/linux/LinuxPlatform.h"
#include "updater/ui/UpdateCommand.h"
#include "updater/ui/UpdateWizard.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto env = vx::platform::LinuxPlatform::processEnvironment;
    if (vx::IsUpdateCommand(args)) {
        QCoreApplication app(argc, argv);
        return vx::RunUpdateCommand(args, std::cout, std::cerr, env, QCoreApplication::applicationFilePath().toStdString());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrix Updater"));
    // "/autocheck" is accepted; the check starts by itself either way.
    return vx::RunUpdateWizard(args, env);
}
