#include <QApplication>

#include "frame/form1.h"
#include "frame/main_form_model.h"
#include "frame/settings_store.h"
#include "platform/dialog_host.h"
#include "platform/private_temp_folder.h"
#include "platform/program_folder.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagevoice"));
    QApplication::setQuitOnLastWindowClosed(false);  // closing Form1 ends the program itself

    pv::DialogHost host;
    const pv::TempFolderResult temp = pv::OpenPrivateTempFolder();
    if (!temp.ok()) {
        host.message(temp.error);
        return 1;
    }
    pv::SettingsStore store;
    pv::MainFormModel model(store, host, pv::AppPaths{pv::ProgramFolder(), temp.path});
    pv::Form1 form(model);
    host.setOwner(&form);
    if (!form.Form_Load()) {
        return 1;
    }
    form.show();
    return QApplication::exec();
}
