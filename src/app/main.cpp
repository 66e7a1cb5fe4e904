#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/AppController.h"
#include "app/ReplayCommands.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/VersionString.h"
#include "platform/qt/DesktopTrash.h"
#include "association/ProgramCommand.h"
#include "platform/CommandChannel.h"
#include "platform/InstallLayout.h"
#include "platform/qt/SingleInstance.h"
#include "settings/ProgramFolder.h"
#include "uikit/IconFactory.h"
#include "uikit/MessageBoxes.h"
#include "uikit/UserMessages.h"

namespace {

// Milliseconds since the process started (the kernel's record of it), for
// the start-up benchmark.
long long millisecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name (which may hold spaces) are numbers.
    const std::size_t close = line.rfind(')');
    std::istringstream fields(close == std::string::npos ? std::string() : line.substr(close + 2));
    std::string field;
    unsigned long long started = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) started = std::stoull(field);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long long ticks = sysconf(_SC_CLK_TCK);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000 - static_cast<long long>(started) * 1000 / ticks;
}

std::optional<std::filesystem::path> homeArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home" && i + 1 < args.size()) return args[i + 1];
        if (args[i].rfind("--home=", 0) == 0) return args[i].substr(7);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::cout << "vantrix " << vx::VersionString() << '\n';
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrix"));
    QApplication::setQuitOnLastWindowClosed(true);
    // "--verb VERB FILE" and "--dde TEXT" are taken out before the start-up
    // switches are read: a file named "/KOVT" is a file.
    const vx::CommandArguments commandArgs =
        vx::TakeCommandArguments({argv + 1, argv + argc}, QDir::currentPath().toStdString());
    if (!commandArgs.error.empty()) {
        std::cerr << "vantrix: " << commandArgs.error << '\n';
        return 2;
    }
    const std::vector<std::string>& args = commandArgs.rest;

    const auto env = vx::platform::LinuxPlatform::processEnvironment;
    std::string reason;
    const auto socket = vx::platform::CommandSocketPath(env, &reason);
    if (!socket) std::cerr << "vantrix: no command socket: " << reason << '\n';
    vx::platform::SingleInstance instance(QString::fromStdString(socket.value_or(std::string())),
                                          QStringLiteral("Vantrix"));
    // The running copy takes the command (its answer is this start's exit
    // status), or comes to the front.
    if (socket && !instance.claim(commandArgs.command, commandArgs.whole)) {
        const std::string& answer = instance.runningAnswer();
        if (!commandArgs.command || answer == "accepted") return 0;
        std::cerr << "vantrix: " << (answer.rfind("error ", 0) == 0 ? answer.substr(6) : answer) << '\n';
        return 1;
    }

    // Programs, plug-ins and shipped data are found from this program's own
    // place, in a build tree as in an installation.
    const vx::platform::InstallLayout layout = vx::platform::InstallLayout::OfRunningProgram();
    const vx::ProgramFolderChoice choice =
        vx::ChooseProgramFolder(vx::GatherProgramFolderInputs(homeArgument(args), env, layout.executableFolder()));
    // The shipped files go in where they are missing; nothing there is replaced.
    vx::SeedProgramFolder(choice.folder, layout.dataFolder());
    vx::RefreshShippedPlugins(choice.folder, layout.pluginFolder());

    vx::MessageBoxes messages;
    vx::platform::DesktopTrash trash;
    vx::AppServices services(vx::WithTrailingSeparator(choice.folder), vx::StartupSwitches::parse(args),
                             vx::VersionString(), env);
    services.messages = &messages;
    services.trash = &trash;
    services.layout = layout;
    services.defaultProgramFolder = choice.source == vx::ProgramFolderChoice::Source::UserData ||
                                    choice.source == vx::ProgramFolderChoice::Source::Portable;
    // Every window of the program carries its icon.
    QApplication::setWindowIcon(vx::icons::application());
    // No display name: Qt would add it to every window's title, and a
    // message box's caption is just "Vantrix" (the main window's own title
    // carries the version).

    // "/wintheme": the classic Windows look for every window of the program.
    if (services.switches.winTheme) {
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(style);
    }
    auto window = std::make_unique<vx::MainWindow>(services);
    messages.setParent(window.get());
    auto* controller = new vx::AppController(services, *window);
    instance.setHandler(
        [controller](const std::string& command, bool whole) { return controller->commands().take(command, whole); });
    // A command given to this start runs once the start-up is done.
    if (commandArgs.command) {
        const std::string answer = controller->commands().take(*commandArgs.command, commandArgs.whole);
        if (answer != "accepted") std::cerr << "vantrix: " << answer << '\n';
    }
    QObject::connect(&instance, &vx::platform::SingleInstance::raiseRequested, window.get(), [w = window.get()] {
        w->showNormal();
        w->raise();
        w->activateWindow();
    });
    if (services.switches.minimized) {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    window->show();
    // "--startup-time": how long until the window is up and taking events,
    // and until the databases are in, then quit (a benchmark, not a feature).
    if (std::find(args.begin(), args.end(), "--startup-time") != args.end()) {
        QTimer::singleShot(0, window.get(), [] { std::cout << "window " << millisecondsSinceStart() << " ms" << std::endl; });
        QObject::connect(controller, &vx::AppController::databasesLoaded, window.get(), [w = window.get()] {
            std::cout << "databases " << millisecondsSinceStart() << " ms" << std::endl;
            QTimer::singleShot(0, w, &QWidget::close);
        });
    }
    return QApplication::exec();
}
