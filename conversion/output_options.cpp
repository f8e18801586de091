/*
 * Holds two exclusive pairs of output choices, plus the output folder and the keep-structure flag,
 * and mirrors them into the settings store. It emits `changed` on each visible change. A click
 * selects one option, clears its partner, then writes both members of that pair through a
 * Procedure tied to a report location. A click in the save pair also recomputes whether the folder
 * box is enabled. The folder text and the structure flag are written only when they actually
 * change.
 */
#include "conversion/output_options.h"

#include "core/contact.h"
#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace pv {

namespace {
const TruthSetting& settingOf(OutputOptions::Option option) {
    static constexpr TruthSetting kSettings[] = {keys::kEachDocument, keys::kAllInOne,
                                                 keys::kToFolder, keys::kBesideOriginal};
    // Option values start at 1, so option - 1 indexes this table in enum order; the table must
    // keep that order.
    return kSettings[option - 1];
}
}  // namespace

OutputOptions::OutputOptions(SettingsStore& store, Host& host)
    : store_(store), host_(host), keepFolderStructure_(store.read(keys::kKeepFolderStructure)) {}

void OutputOptions::setKeepFolderStructure(bool on) {
    if (on == keepFolderStructure_) {
        return;
    }
    // The state and signal change before the store write, so the view follows the choice even when
    // the write step fails.
    keepFolderStructure_ = on;
    emit changed();
    Procedure proc(host_, ReportLocation::ChooseSavePlace);
    proc.step([&] { store_.write(keys::kKeepFolderStructure, on); });
}

OutputOptions::Option OutputOptions::partnerOf(Option option) {
    switch (option) {
        case EachDocument:
            return AllInOne;
        case AllInOne:
            return EachDocument;
        case ToFolder:
            return BesideOriginal;
        case BesideOriginal:
            return ToFolder;
    }
    // Reached only for a value outside the enum.
    return EachDocument;
}

void OutputOptions::storePair(Option option) {
    // The pair is written in a fixed order, its first member then its partner, whichever member
    // was clicked. Clicking BesideOriginal writes ToFolder as false, then BesideOriginal as true.
    const Option first = option <= AllInOne ? EachDocument : ToFolder;
    const Option second = partnerOf(first);
    Procedure proc(host_, option <= AllInOne ? ReportLocation::ChooseOutputMode
                                             : ReportLocation::ChooseSavePlace);
    proc.step([&] { store_.write(settingOf(first), selected(first)); });
    proc.step([&] { store_.write(settingOf(second), selected(second)); });
    // Only the save pair affects the folder box.
    if (first == ToFolder) {
        updateFolderBoxEnabled();
    }
}

void OutputOptions::click(Option option) {
    // Setting both flags outright, rather than toggling, leaves exactly one of the pair selected
    // after any click, even when setSelected(false) had cleared both.
    selected_[option - 1] = true;
    selected_[partnerOf(option) - 1] = false;
    emit changed();
    storePair(option);
}

void OutputOptions::setSelected(Option option, bool value) {
    // Clearing touches only this option and stores nothing. The pair can then have neither
    // selected while the store keeps the old values.
    if (!value) {
        if (selected(option)) {
            selected_[option - 1] = false;
            emit changed();
        }
        return;
    }
    // Selecting goes through click, so the partner is cleared and the pair stored; an option
    // already selected is left as it is.
    if (!selected(option)) {
        click(option);
    }
}

void OutputOptions::updateFolderBoxEnabled() {
    folderBoxEnabled_ = selected(ToFolder);
    emit changed();
}

void OutputOptions::setOutputFolder(const QString& text) {
    if (text == outputFolder_) {
        return;
    }
    outputFolder_ = text;
    emit changed();
    Procedure proc(host_, ReportLocation::EditOutputFolder);
    proc.step([&] { store_.write(keys::kOutputFolder, outputFolder_); });
}

void OutputOptions::browseForOutputFolder() {
    Procedure proc(host_, ReportLocation::BrowseOutputFolder);
    QString start;
    QString chosen;
    proc.step([&] { start = store_.read(keys::kLastFolderDot); });
    proc.step([&] { chosen = host_.pickFolder(QStringLiteral("Please select folder:"), start); });
    // An empty choice leaves both the folder and the remembered last folder as they were.
    if (chosen.isEmpty()) {
        return;
    }
    proc.step([&] { store_.write(keys::kLastFolderDot, chosen); });
    // A '/' is appended when missing. setOutputFolder then writes the store only if the text
    // differs.
    proc.step([&] { setOutputFolder(chosen.endsWith(u'/') ? chosen : chosen + u'/'); });
}

QString OutputOptions::MultitaskingAdvice() {
    return QStringLiteral("Most desktop software and most software on ") +
           QString::fromLatin1(kMakerWebSite) +
           QStringLiteral(
               " allow you to multitask (do other things) while it is running.\r\n\r\n"
               "This software is an exception. This software uses a lot of resources. "
               "Please allow the software to run without multitasking so that it does "
               "not crash.\r\n\r\n"
               "Please walk away from the computer and do something else if you are "
               "tempted to multitask.");
}

void OutputOptions::showMultitaskingAdvice() {
    Procedure proc(host_, ReportLocation::ExplainMultitasking);
    proc.step([&] { host_.message(MultitaskingAdvice()); });
}

}  // namespace pv
