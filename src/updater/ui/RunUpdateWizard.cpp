/*
 * Runs the update wizard as its own program. It takes the program folder from the registry's
 * record, falling back to one derived from the environment and this executable's folder. It then
 * reads the site from that folder's Options.ini and the installed version from the registry.
 * Finally it wires a closer for the running instance and a process runner into the wizard and runs
 * the Qt event loop.
 */
#include <QApplication>

#include <chrono>
#include <thread>

#include "platform/CommandChannel.h"
#include "platform/InstallLayout.h"
#include "platform/linux/LinuxPlatform.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/MessageBoxes.h"
#include "uikit/WindowPlacement.h"
#include "updater/InstallLocation.h"
#include "updater/ProgramCloser.h"
#include "updater/ui/UpdateWizard.h"

namespace vx {

namespace fs = std::filesystem;

int RunUpdateWizard(const std::vector<std::string>& args, const EnvironmentLookup& env) {
    (void)args;
    platform::LinuxPlatform system(env);
    const fs::path fallback = ChooseProgramFolder(GatherProgramFolderInputs(std::nullopt, env, platform::InstallLayout::OfRunningProgram().executableFolder())).folder;
    const fs::path programFolder = MainProgramFolder(system.registry(), fallback);
    const Settings settings(programFolder / "Options.ini", programFolder.string() + "/");
    UpdateSessionContext session;
    session.programFolder = programFolder;
    session.site = settings.get(keys::WebSite);
    // When the registry records no version, this build's VX_VERSION is returned and written there.
    session.installedVersion = InstalledVersion(system.registry(), VX_VERSION);

    MessageBoxes messages;
    const auto socket = platform::CommandSocketPath(env);
    UpdateWizardContext context{messages,
                                // Both run in a job off the window's thread.
                                [socket, programFolder] {
                                    const ProgramCloser closer(socket.value_or(std::string()), [](int ms) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                    });
                                    // Only StillRunning stops the install; NotRunning, Closed and
                                    // OtherFolder all let it go on. A missing socket path counts
                                    // as not running.
                                    return closer.close(programFolder.string()) !=
                                           ProgramCloser::Outcome::StillRunning;
                                },
                                &platform::RunAndWait,
                                2000};
    UpdateWizard wizard(session, context);
    CentreOver(wizard, nullptr);
    wizard.show();
    // The event loop's exit code becomes the program's result.
    return QApplication::exec();
}

}  // namespace vx
