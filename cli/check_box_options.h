#pragma once

#include <QCommandLineParser>

namespace pv {

class TextOptions;

// Each check box of the window has a command-line option for either state: --keep-page-furniture
// and --skip-page-furniture, --skip-contents and --keep-contents, --skip-done and --no-skip-done,
// --even-loudness and --no-even-loudness.
void AddCheckBoxOptions(QCommandLineParser& args);

// Applies those given to the run's working copy; the stored state stands for those not given.
// False, after saying why on standard error, when both of a pair are given.
bool ApplyCheckBoxOptions(const QCommandLineParser& args, TextOptions& text);

}  // namespace pv
