/*
 * Maps pairs of opposite command-line options onto TextOptions setters, each pair keeping or
 * leaving out one thing. A pair given both ways is an error. A pair given neither way leaves its
 * option as it was.
 */
#include "cli/check_box_options.h"

#include <cstdio>

#include "conversion/text_options.h"

namespace pv {

namespace {

// A check box's two options: whether to keep something or leave it out.
struct Toggle {
    const char* keep;
    const char* skip;
    // Takes true when the skip option was given. For the last pair, "skip" is even-loudness, so
    // giving it calls setEvenLoudness(true).
    void (TextOptions::*set)(bool skip);
};

// Pairs are applied in this order, and the loop returns at the first conflict after having applied
// the pairs before it.
const Toggle kToggles[] = {
    {"keep-page-furniture", "skip-page-furniture", &TextOptions::setSkipPageFurniture},
    {"keep-contents", "skip-contents", &TextOptions::setSkipContents},
    {"no-skip-done", "skip-done", &TextOptions::setSkipFinished},
    {"no-even-loudness", "even-loudness", &TextOptions::setEvenLoudness}};

}  // namespace

// Names here must match those in kToggles for ApplyCheckBoxOptions to find them set.
void AddCheckBoxOptions(QCommandLineParser& args) {
    args.addOptions({
        {QStringLiteral("keep-page-furniture"),
         QStringLiteral("Also read running heads, running feet and page numbers.")},
        {QStringLiteral("skip-page-furniture"),
         QStringLiteral("Leave out running heads, running feet and page numbers.")},
        {QStringLiteral("skip-contents"),
         QStringLiteral("Leave out pages of contents or index entries.")},
        {QStringLiteral("keep-contents"), QStringLiteral("Also read pages of contents or index.")},
        {QStringLiteral("skip-done"),
         QStringLiteral("Leave alone each MP3 file an earlier run finished from the same document "
                        "with the same settings.")},
        {QStringLiteral("no-skip-done"), QStringLiteral("Convert every document again.")},
        {QStringLiteral("even-loudness"),
         QStringLiteral("Make every MP3 file -19 LUFS loud at the volume 20, peaks held under "
                        "-1.5 dBTP; the volume moves it from there.")},
        {QStringLiteral("no-even-loudness"),
         QStringLiteral("Leave the loudness to the speech engine's volume.")},
    });
}

bool ApplyCheckBoxOptions(const QCommandLineParser& args, TextOptions& text) {
    for (const Toggle& t : kToggles) {
        const bool keep = args.isSet(QString::fromLatin1(t.keep));
        const bool skip = args.isSet(QString::fromLatin1(t.skip));
        if (keep && skip) {
            std::fprintf(stderr, "pagevoice-cli: --%s and --%s exclude each other\n", t.keep,
                         t.skip);
            return false;
        }
        if (keep || skip) {
            (text.*t.set)(skip);
        }
    }
    return true;
}

}  // namespace pv
