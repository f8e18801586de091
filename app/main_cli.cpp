// The conversion without a window, for scripts and batch use. It runs the same start-up and the
// same conversion run as the window; messages and progress go to standard error, the MP3 files
// written to standard output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "base/settings_store.h"
#include "base/version.h"
#include "platform/console_host.h"
#include "platform/private_temp_folder.h"
#include "platform/program_folder.h"
#include "platform/speech_engine.h"
#include "platform/stop_signals.h"
#include "platform/work_folder.h"
#include "session/progress_line.h"
#include "session/session.h"
#include "session/start_up.h"
#include "speech/language_voices.h"
#include "speech/pause_settings.h"

namespace {

// Exit code for a command line that cannot be used as given: conflicting options, numbers out of
// range, an unreadable page list, an unknown language or voice, or no documents. It is also
// returned when the private temporary folder cannot be opened.
constexpr int kUsageError = 2;
// Exit code when the work folder or start-up fails, when no document could be added, when some
// document produced no MP3, or when a name could not be used.
constexpr int kNotAllProduced = 1;
// Least time between two redraws of the terminal progress line; 200 ms allows at most five redraws
// a second.
constexpr qint64 kRedrawMs = 200;

struct Range {
    const char* option;
    int minimum, maximum;
};

// Returns true and leaves *out untouched when the option is absent, so the caller's "not given"
// value survives. It returns false, after printing the allowed range, when the value is not a
// whole number or lies outside minimum..maximum, both ends included. For example, --rate 12 fails,
// while --rate 3 stores 3.
bool readNumber(const QCommandLineParser& args, const Range& range, int* out) {
    if (!args.isSet(QString::fromLatin1(range.option))) {
        return true;
    }
    bool ok = false;
    const int value = args.value(QString::fromLatin1(range.option)).toInt(&ok);
    // toInt sets ok to false for text such as "5x" or an empty value; --volume 100 passes and 101
    // fails.
    if (!ok || value < range.minimum || value > range.maximum) {
        std::fprintf(stderr, "pagevoice-cli: --%s takes a whole number from %d to %d\n",
                     range.option, range.minimum, range.maximum);
        return false;
    }
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagevoice-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(pv::kVersion));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Turns DjVu documents into spoken MP3 audio. Every option not given is taken from the "
        "settings the Pagevoice window keeps; options given here are not stored."));
    args.addHelpOption();
    args.addVersionOption();
    args.addPositionalArgument(QStringLiteral("documents"),
                               QStringLiteral("DjVu files to convert."),
                               QStringLiteral("DOCUMENT..."));
    args.addOptions({
        {QStringLiteral("each"), QStringLiteral("One MP3 file per document.")},
        {QStringLiteral("joined"), QStringLiteral("All documents into one Joined.mp3.")},
        {{QStringLiteral("o"), QStringLiteral("output-folder")},
         QStringLiteral("Write the MP3 files into FOLDER."),
         QStringLiteral("FOLDER")},
        {QStringLiteral("beside"), QStringLiteral("Write each MP3 file beside its document.")},
        {QStringLiteral("voice"),
         QStringLiteral("Voice by name or by position in --list-voices; \"auto\" reads each "
                        "document in the voice of its language."),
         QStringLiteral("VOICE")},
        {QStringLiteral("language"),
         QStringLiteral("Take every document to be in this language (such as de or ru) instead of "
                        "finding each one's."),
         QStringLiteral("CODE")},
        {QStringLiteral("volume"), QStringLiteral("Volume, 0 to 100."), QStringLiteral("N")},
        {QStringLiteral("rate"), QStringLiteral("Speech rate, -10 to 10."), QStringLiteral("N")},
        {QStringLiteral("period"), QStringLiteral("Pause after sentence ends, 0 to 3."),
         QStringLiteral("N")},
        {QStringLiteral("comma"), QStringLiteral("Pause after commas, 0 to 3."),
         QStringLiteral("N")},
        {QStringLiteral("space"), QStringLiteral("Pause after each space, 0 to 3."),
         QStringLiteral("N")},
        {QStringLiteral("number"), QStringLiteral("Pause after each digit, 0 to 3."),
         QStringLiteral("N")},
        {QStringLiteral("list-voices"), QStringLiteral("List the installed voices and exit.")},
        {QStringLiteral("keep-page-furniture"),
         QStringLiteral("Also read running heads, running feet and page numbers.")},
        {QStringLiteral("skip-contents"),
         QStringLiteral("Leave out pages of contents or index entries.")},
        {QStringLiteral("skip-done"),
         QStringLiteral("Leave alone each MP3 file an earlier run finished from the same document "
                        "with the same settings.")},
        {QStringLiteral("pages"),
         QStringLiteral("Read only these pages of each document, such as 10-50 or 1-3,7,20-."),
         QStringLiteral("PAGES")},
        {QStringLiteral("print-text"),
         QStringLiteral("Print the text that would be spoken, with its pause markup; make no "
                        "audio.")},
        {QStringLiteral("jobs"), QStringLiteral("Encode on N cores at once (default: every core)."),
         QStringLiteral("N")},
        {QStringLiteral("timing"),
         QStringLiteral("At the end, print the longest wait between two event pumps.")},
        {QStringLiteral("null"),
         QStringLiteral("End each written MP3 path with a NUL byte instead of a new line.")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("Print only the paths of the MP3 files written (and error reports).")},
    });
    // process() handles --help and --version itself and ends the program on unknown options, so
    // the checks below see only options that were parsed.
    args.process(app);

    if (args.isSet(QStringLiteral("each")) && args.isSet(QStringLiteral("joined"))) {
        std::fputs("pagevoice-cli: --each and --joined exclude each other\n", stderr);
        return kUsageError;
    }
    if (args.isSet(QStringLiteral("output-folder")) && args.isSet(QStringLiteral("beside"))) {
        std::fputs("pagevoice-cli: --output-folder and --beside exclude each other\n", stderr);
        return kUsageError;
    }
    // Values that mean "not given": -1 and -100 lie below the allowed ranges, so the later checks
    // volume >= 0 and rate >= -10 apply only options that were given. jobs stays 0 without --jobs
    // and is passed on to the conversion run as it is.
    int volume = -1, rate = -100, jobs = 0;
    // One entry per pause option, in the order of pauseOptions, each -1 until given. The same row
    // number is later passed to pauseSettings.change, so this order decides which pause each
    // option sets.
    std::array<int, 4> pauses{-1, -1, -1, -1};
    const char* pauseOptions[] = {"period", "comma", "space", "number"};
    // && stops at the first bad number, so only one range error is printed.
    bool valid = readNumber(args, {"volume", 0, 100}, &volume) &&
                 readNumber(args, {"rate", -10, 10}, &rate) &&
                 readNumber(args, {"jobs", 1, 256}, &jobs);
    // The loop stops at the first bad pause value, for the same reason.
    for (int row = 0; row < 4 && valid; ++row) {
        valid = readNumber(args, {pauseOptions[row], 0, pv::kPauseMaximum}, &pauses[row]);
    }
    if (!valid) {
        return kUsageError;
    }
    // Starts out holding a default PageRanges, so the later *pages always has a value. Parse gives
    // an empty optional for text it cannot read.
    std::optional<pv::PageRanges> pages = pv::PageRanges();
    if (args.isSet(QStringLiteral("pages"))) {
        pages = pv::PageRanges::Parse(args.value(QStringLiteral("pages")));
        if (!pages) {
            std::fputs(
                "pagevoice-cli: --pages takes page numbers and ranges such as 10-50 or "
                "1-3,7,20-\n",
                stderr);
            return kUsageError;
        }
    }
    const bool listVoices = args.isSet(QStringLiteral("list-voices"));
    // --list-voices needs no documents; every other run needs at least one.
    if (!listVoices && args.positionalArguments().isEmpty()) {
        std::fputs("pagevoice-cli: no documents given (see --help)\n", stderr);
        return kUsageError;
    }

    pv::ConsoleHost host;
    host.setQuiet(args.isSet(QStringLiteral("quiet")));
    const pv::TempFolderResult temp = pv::OpenPrivateTempFolder();
    if (!temp.ok()) {
        host.message(temp.error);
        return kUsageError;
    }
    // Work on a copy of the user's settings, in a folder of this run's own, so that options given
    // here are not remembered and other runs never share it.
    const pv::WorkFolder work(temp.path);
    if (!work.ok()) {
        host.message(work.error());
        return kNotAllProduced;
    }
    const QString scratchSettings = work.file(QStringLiteral("cli-settings.ini"));
    QFile::copy(pv::SettingsStore::UserFile(), scratchSettings);
    pv::SettingsStore store(scratchSettings, pv::SettingsStore::UserFile());

    pv::SpeechEngine engine;
    pv::Session session(store, host, engine, pv::AppPaths{pv::ProgramFolder(), temp.path});
    // Start-up runs before the voices are listed or chosen and before any setting below is
    // changed, since all of them act on the session it prepares.
    if (!pv::StartUp(session)) {
        return kNotAllProduced;
    }
    if (listVoices) {
        // The selected voice is marked with '*', and voices are numbered from 0, the same
        // positions that --voice accepts.
        for (int i = 0; i < session.voices.items().size(); ++i) {
            std::printf("%c %3d  %s\n", i == session.voices.index() ? '*' : ' ', i,
                        session.voices.items()[i].toUtf8().constData());
        }
        return 0;
    }

    // --language is applied before --voice, so a voice given as well is selected after the
    // language is forced.
    if (args.isSet(QStringLiteral("language"))) {
        const std::optional<pv::LanguageVoice> language =
            pv::LanguageByCode(args.value(QStringLiteral("language")));
        if (!language) {
            std::fputs("pagevoice-cli: --language takes a language code such as en, de or ru\n",
                       stderr);
            return kUsageError;
        }
        session.voices.forceLanguage(language->code);
    }
    if (args.isSet(QStringLiteral("voice"))) {
        // find returns a negative index for a name or position it does not know.
        const int index = session.voices.find(args.value(QStringLiteral("voice")));
        if (index < 0) {
            std::fputs("pagevoice-cli: no such voice (see --list-voices)\n", stderr);
            return kUsageError;
        }
        session.voices.select(index);
    }
    if (volume >= 0) {
        session.volume.change(volume);
    }
    if (rate >= -10) {
        session.rate.change(rate);
    }
    // The pause settings are activated on the scratch store before the given pauses are changed.
    pv::PauseSettings pauseSettings(store, host);
    pauseSettings.activate();
    for (int row = 0; row < 4; ++row) {
        if (pauses[row] >= 0) {
            pauseSettings.change(row, pauses[row]);
        }
    }
    if (args.isSet(QStringLiteral("keep-page-furniture"))) {
        session.text.setSkipPageFurniture(false);
    }
    if (args.isSet(QStringLiteral("skip-contents"))) {
        session.text.setSkipContents(true);
    }
    if (args.isSet(QStringLiteral("skip-done"))) {
        session.text.setSkipFinished(true);
    }
    // Safe to dereference: pages holds a value unless parsing failed, and that case has already
    // returned.
    session.pages = *pages;
    // The two options exclude each other, as checked earlier, so at most one is clicked; with
    // neither, the output choice from the settings stays.
    if (args.isSet(QStringLiteral("each"))) {
        session.output.click(pv::OutputOptions::EachDocument);
    } else if (args.isSet(QStringLiteral("joined"))) {
        session.output.click(pv::OutputOptions::AllInOne);
    }
    // ToFolder is clicked before the folder is set, and --beside is only looked at when no folder
    // was given.
    if (args.isSet(QStringLiteral("output-folder"))) {
        session.output.click(pv::OutputOptions::ToFolder);
        session.output.setOutputFolder(args.value(QStringLiteral("output-folder")));
    } else if (args.isSet(QStringLiteral("beside"))) {
        session.output.click(pv::OutputOptions::BesideOriginal);
    }
    QStringList unusable;
    for (const QString& document : args.positionalArguments()) {
        // A name that is not UTF-8 cannot be opened through the decoded text.
        if (document.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(document)) {
            unusable.append(document + QStringLiteral(" (its name is not valid UTF-8)"));
            continue;
        }
        // Each document is added under its absolute path, so its name does not depend on the
        // current folder.
        session.documents.add(QFileInfo(document).absoluteFilePath());
    }
    // When no document was added, the unusable names are printed and the run ends without
    // converting anything.
    if (session.documents.count() == 0) {
        for (const QString& line : unusable) {
            host.note(line);
        }
        return kNotAllProduced;
    }
    // Ctrl+C or SIGTERM: the run ends its tool, removes its files and returns.
    const pv::StopSignals stopSignals([&session](int) { session.stop.request(); });

    // On a terminal, one line rewritten in place; elsewhere (a log, a pipe) plain lines.
    QElapsedTimer clock;
    clock.start();
    // The progress line gets its elapsed time from the clock started just before it.
    pv::ProgressLine line([&clock] { return clock.elapsed(); });
    QElapsedTimer sinceDrawn;
    // At once for a new document, else at most five times a second.
    const auto draw = [&](bool now) {
        // A call with `now` set, or the first call (sinceDrawn not yet started), always draws.
        // Otherwise the call is skipped until 200 ms have passed: a share change 150 ms after the
        // last draw is dropped, and one at 200 ms is drawn.
        if (now || !sinceDrawn.isValid() || sinceDrawn.elapsed() >= kRedrawMs) {
            sinceDrawn.start();
            host.showStatus(line.line(pv::ConsoleHost::TerminalWidth()));
        }
    };
    // Decided once: the status line is redrawn in place only when standard error is a terminal.
    const bool terminal = pv::ConsoleHost::ErrorIsTerminal();
    QObject::connect(&session.progress, &pv::ProgressModel::textChanged, [&](const QString& text) {
        // The idle text clears the status line instead of being shown.
        if (text == QString::fromLatin1(pv::ProgressModel::kIdleText)) {
            host.clearStatus();
        } else if (terminal) {
            // The result of line.text decides whether this redraw skips the throttle.
            draw(line.text(text));
        } else {
            // The waiting counter ticks ten times a second; every fifth
            // second is enough here.
            const qsizetype wait = text.lastIndexOf(QStringLiteral("Please wait.. "));
            // 14 is the length of "Please wait.. ", so the counter after it is read. "Please
            // wait.. 45" is dropped and "Please wait.. 50" is printed; a text without the counter
            // is always printed.
            if (wait < 0 || text.mid(wait + 14).toInt() % 50 == 0) {
                host.note(text);
            }
        }
    });
    QObject::connect(&session.progress, &pv::ProgressModel::shareChanged, [&](double share) {
        // Shares are shown only on a terminal, and a share of 0 is ignored.
        if (terminal && share > 0) {
            line.share(share);
            draw(false);
        }
    });
    // Every way out: the last notes, then an exit code that tells what happened.
    const auto finish = [&](bool allDone, const QStringList& notes) {
        for (const QString& line : notes) {
            host.note(line);
        }
        if (stopSignals.received() != 0) {
            // A run ended by a signal exits with 128 plus the signal number, whatever was
            // produced: SIGINT, number 2, gives 130.
            return 128 + stopSignals.received();
        }
        // 0 only when the run finished every document and every name given could be used.
        return allDone && unusable.isEmpty() ? 0 : kNotAllProduced;
    };
    if (args.isSet(QStringLiteral("print-text"))) {
        QFile out;
        // A QFile over the already open standard output, so printText can write to it as a
        // QIODevice; no audio is made and no paths are printed.
        out.open(stdout, QIODevice::WriteOnly);
        const pv::RunOutcome printed = session.newConversionRun().printText(out);
        out.close();
        // The notes cover the documents that produced no text and the names that could not be
        // used.
        return finish(printed.ran && printed.notProduced.isEmpty(), printed.notProduced + unusable);
    }
    // Each path as soon as its file is whole, so a pipe can start on it during a long batch.
    const char end = args.isSet(QStringLiteral("null")) ? '\0' : '\n';
    const pv::RunOutcome outcome =
        session
            .newConversionRun(jobs,
                              [end](const QString& produced) {
                                  std::fputs(produced.toUtf8().constData(), stdout);
                                  std::fputc(end, stdout);
                                  // Each path is flushed at once, so a reader on the pipe sees it
                                  // without waiting for the buffer to fill.
                                  std::fflush(stdout);
                              })
            .start();
    // The unusable names are reported after the run, together with the timing note when it is
    // asked for.
    QStringList notes = unusable;
    if (args.isSet(QStringLiteral("timing"))) {
        notes << QStringLiteral("longest event-pump gap: %1 ms").arg(host.longestPumpGap());
    }
    // The exit code reflects whether the run completed, as decided by RunOutcome::complete.
    return finish(outcome.complete(), notes);
}
