/*
 * Starts the windowed program: it reads the command line, opens a private temporary folder, builds
 * the session on the user's settings store and the speech engine, loads the main window, adds any
 * documents given and enters the event loop. Dialogs get the window as their owner once it exists.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "base/contact.h"
#include "base/settings_store.h"
#include "base/version.h"
#include "documents/document_adding.h"
#include "platform/dialog_host.h"
#include "platform/private_temp_folder.h"
#include "platform/program_folder.h"
#include "platform/speech_engine.h"
#include "session/session.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagevoice"));
    QApplication::setApplicationVersion(QString::fromLatin1(pv::kVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(pv::kAppId));
    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Turns DjVu books into spoken-word MP3 audiobooks. Documents given here "
                       "are added to the list."));
    args.addHelpOption();
    args.addVersionOption();
    args.addPositionalArgument(QStringLiteral("documents"),
                               QStringLiteral("DjVu files (or folders) to add to the list."),
                               QStringLiteral("[DOCUMENT...]"));
    args.process(app);
    // Closing the main window ends the program, but only once a run under way has unwound.
    QApplication::setQuitOnLastWindowClosed(false);

    pv::DialogHost host(QString::fromLatin1(pv::kApplicationTitle));
    const pv::TempFolderResult temp = pv::OpenPrivateTempFolder();
    if (!temp.ok()) {
        host.message(temp.error);
        return 1;
    }
    pv::SettingsStore store;
    pv::SpeechEngine engine;
    pv::Session session(store, host, engine, pv::AppPaths{pv::ProgramFolder(), temp.path});
    pv::MainWindow window(session);
    // Messages shown from here on have the window as their owner; a failure to open the temporary
    // folder, before this, is shown without one.
    host.setOwner(&window);
    // A window that fails to load ends the program with 1 before it is ever shown.
    if (!window.load()) {
        return 1;
    }
    // Relative names on the command line are resolved against the folder the program was started
    // from.
    pv::AddGivenPaths(session.documents, host, args.positionalArguments(), QDir::currentPath());
    window.show();
    return QApplication::exec();
}
