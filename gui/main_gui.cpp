#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

#include "core/contact.h"
#include "core/memory_use.h"
#include "core/private_temp_folder.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/version.h"
#include "core/work_folder.h"
#include "gui/app_icon.h"
#include "gui/dialog_host.h"
#include "gui/main_window.h"
#include "library/document_adding.h"
#include "session/session.h"
#include "speech/speech_engine.h"

namespace {

// The options and documents the window program takes.
void describeArguments(QCommandLineParser& args) {
    args.setApplicationDescription(
        QStringLiteral("Turns DjVu books into spoken-word MP3 audiobooks. Documents given here "
                       "are added to the list."));
    args.addHelpOption();
    args.addVersionOption();
    args.addPositionalArgument(QStringLiteral("documents"),
                               QStringLiteral("DjVu files (or folders) to add to the list."),
                               QStringLiteral("[DOCUMENT...]"));
}

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("pagevoice"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(pv::kVersion));
}

// Whether a window can be shown: an X or Wayland display, or a platform named on purpose.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Without a display the window cannot start: --help and --version still answer, and anything
// else is told where to turn instead of the toolkit's abort.
int withoutDisplay(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser args;
    describeArguments(args);
    args.process(app);  // answers --help and --version
    std::fputs(
        "pagevoice: there is no display to show the window on; pagevoice-cli converts "
        "documents without one\n",
        stderr);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    pv::KeepLargeBuffersMapped();
    if (!hasDisplay()) {
        return withoutDisplay(argc, argv);
    }
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setDesktopFileName(QString::fromLatin1(pv::kAppId));
    QCommandLineParser args;
    describeArguments(args);
    args.process(app);
    // Closing the main window ends the program, but only once a run under way has unwound.
    QApplication::setQuitOnLastWindowClosed(false);

    pv::DialogHost host(QString::fromLatin1(pv::kApplicationTitle));
    const pv::TempFolderResult temp = pv::OpenPrivateTempFolder();
    if (!temp.ok()) {
        host.message(temp.error);
        return 1;
    }
    // Every file this process writes lies in a folder of its own, never at a name another
    // process shares.
    const pv::WorkFolder processFolder(temp.path);
    if (!processFolder.ok()) {
        host.message(processFolder.error());
        return 1;
    }
    pv::SettingsStore store;
    pv::SpeechEngine engine;
    pv::Session session(store, host, engine,
                        pv::AppPaths{pv::ProgramFolder(), processFolder.path()});
    pv::MainWindow window(session);
    host.setOwner(&window);
    if (!window.load()) {
        return 1;
    }
    pv::AddGivenPaths(session.documents, host, args.positionalArguments(), QDir::currentPath(),
                      session.paths.tempFolder);
    window.show();
    return QApplication::exec();
}
