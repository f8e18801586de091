// The conversion without a window, for scripts and batch use. It runs the same start-up and the
// same conversion run as the window; messages and progress go to standard error, the MP3 files
// written to standard output. The exit code: 0 when everything asked for was made, 1 when a
// document can never be converted as it is, 75 when a failure may pass when tried again, 2 for a
// usage error alone.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/cache_option.h"
#include "cli/check_box_options.h"
#include "cli/cli_options.h"
#include "cli/library_options.h"
#include "cli/number_option.h"
#include "cli/progress_printer.h"
#include "core/console_host.h"
#include "core/loop_watch.h"
#include "core/memory_use.h"
#include "core/private_temp_folder.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/standard_output.h"
#include "core/stop_signals.h"
#include "core/version.h"
#include "core/work_folder.h"
#include "session/session.h"
#include "session/start_up.h"
#include "speech/language_voices.h"
#include "speech/pause_settings.h"
#include "speech/speech_engine.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr int kTryAgain = 75;  // EX_TEMPFAIL: a retry may convert what failed

// The numbers and page ranges the options give; -1 (rate: -100) where an option is not given.
struct Numbers {
    int volume = -1;
    int rate = -100;
    int jobs = 0;
    std::array<int, 4> pauses{-1, -1, -1, -1};
    pv::PageRanges pages;
    pv::LibraryRequest library;
};

// Nothing, after saying why, when options exclude each other or a number is out of range.
std::optional<Numbers> readNumbers(const QCommandLineParser& args) {
    const auto usage = [](const char* text) {
        std::fputs(text, stderr);
        return std::nullopt;
    };
    if (args.isSet(QStringLiteral("each")) && args.isSet(QStringLiteral("joined"))) {
        return usage("pagevoice-cli: --each and --joined exclude each other\n");
    }
    if (args.isSet(QStringLiteral("output-folder")) && args.isSet(QStringLiteral("beside"))) {
        return usage("pagevoice-cli: --output-folder and --beside exclude each other\n");
    }
    Numbers n;
    const char* pauseOptions[] = {"period", "comma", "space", "number"};
    bool valid = pv::ReadNumberOption(args, {"volume", 0, 100}, &n.volume) &&
                 pv::ReadNumberOption(args, {"rate", -10, 10}, &n.rate) &&
                 pv::ReadNumberOption(args, {"jobs", 1, 256}, &n.jobs);
    for (int row = 0; row < 4 && valid; ++row) {
        valid =
            pv::ReadNumberOption(args, {pauseOptions[row], 0, pv::kPauseMaximum}, &n.pauses[row]);
    }
    if (!valid) {
        return std::nullopt;
    }
    if (args.isSet(QStringLiteral("pages"))) {
        const std::optional<pv::PageRanges> pages =
            pv::PageRanges::Parse(args.value(QStringLiteral("pages")));
        if (!pages) {
            return usage(
                "pagevoice-cli: --pages takes page numbers and ranges such as 10-50 or "
                "1-3,7,20-\n");
        }
        n.pages = *pages;
    }
    const std::optional<pv::LibraryRequest> library = pv::ReadLibraryRequest(args);
    if (!library) {
        return std::nullopt;
    }
    n.library = *library;
    return n;
}

// The voice and its language; false, after saying why, when neither is known.
bool applyVoice(const QCommandLineParser& args, pv::VoiceList& voices) {
    if (args.isSet(QStringLiteral("language"))) {
        const std::optional<pv::LanguageVoice> language =
            pv::LanguageByCode(args.value(QStringLiteral("language")));
        if (!language) {
            std::fputs("pagevoice-cli: --language takes a language code such as en, de or ru\n",
                       stderr);
            return false;
        }
        voices.forceLanguage(language->code);
    }
    if (args.isSet(QStringLiteral("voice"))) {
        const int index = voices.find(args.value(QStringLiteral("voice")));
        if (index < 0) {
            std::fputs("pagevoice-cli: no such voice (see --list-voices)\n", stderr);
            return false;
        }
        voices.select(index);
    }
    return true;
}

// The options given, applied to the session's working copy of the settings.
bool applyOptions(const QCommandLineParser& args, const Numbers& n, pv::Session& session) {
    if (!applyVoice(args, session.voices)) {
        return false;
    }
    if (n.volume >= 0) {
        session.volume.change(n.volume);
    }
    if (n.rate >= -10) {
        session.rate.change(n.rate);
    }
    pv::PauseSettings pauseSettings(session.store, session.host);
    pauseSettings.activate();
    for (int row = 0; row < 4; ++row) {
        if (n.pauses[row] >= 0) {
            pauseSettings.change(row, n.pauses[row]);
        }
    }
    if (!pv::ApplyCheckBoxOptions(args, session.text)) {
        return false;
    }
    if (args.isSet(QStringLiteral("ocr"))) {
        const std::optional<pv::ScanMode> mode =
            pv::ScanModeNamed(args.value(QStringLiteral("ocr")));
        if (!mode) {
            std::fputs("pagevoice-cli: --ocr takes auto, never or always\n", stderr);
            return false;
        }
        session.text.setScanMode(*mode);
    }
    if (args.isSet(QStringLiteral("pronunciations"))) {
        const QString file = args.value(QStringLiteral("pronunciations"));
        if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable()) {
            std::fprintf(stderr, "pagevoice-cli: cannot read the pronunciations file %s\n",
                         qPrintable(file));
            return false;
        }
        session.text.setPronunciationsFile(QFileInfo(file).absoluteFilePath());
    }
    session.pages = n.pages;
    if (args.isSet(QStringLiteral("each"))) {
        session.output.click(pv::OutputOptions::EachDocument);
    } else if (args.isSet(QStringLiteral("joined"))) {
        session.output.click(pv::OutputOptions::AllInOne);
    }
    if (args.isSet(QStringLiteral("output-folder"))) {
        session.output.click(pv::OutputOptions::ToFolder);
        session.output.setOutputFolder(args.value(QStringLiteral("output-folder")));
    } else if (args.isSet(QStringLiteral("beside"))) {
        session.output.click(pv::OutputOptions::BesideOriginal);
    }
    return true;
}

// What was written to standard output reached it; else a failure that says why.
bool outputReached(pv::ConsoleHost& host, int failed = 0) {
    failed = pv::StandardOutputError(failed);
    if (failed == 0) {
        return true;
    }
    host.failure(QStringLiteral("cannot write to standard output: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(failed))));
    return false;
}

// Prints the text each document would be spoken as; what became of it.
pv::RunOutcome printText(pv::Session& session, pv::ConsoleHost& host, QStringList& failures) {
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    pv::RunOutcome printed = session.newConversionRun().printText(out);
    out.close();
    failures += printed.notProduced;
    // Part of a document's text is not its text.
    for (const QString& document : printed.incomplete) {
        failures.append(document);
    }
    if (out.error() != QFileDevice::NoError) {
        host.failure(
            QStringLiteral("cannot write the text to standard output: %1").arg(out.errorString()));
        printed.ran = false;
    } else if (!outputReached(host)) {
        printed.ran = false;
    }
    return printed;
}

// 0 when all was made; else whether a retry may help.
int exitCodeOf(const pv::RunOutcome& outcome, bool allDone, const QStringList& failures) {
    if (allDone && failures.isEmpty()) {
        return 0;
    }
    return outcome.passing.isEmpty() ? kFailure : kTryAgain;
}

// Adds the documents named, converts them (or prints their text) and says how it went: the exit
// code tells what happened.
int convert(const QCommandLineParser& args, const Numbers& numbers, pv::Session& session,
            pv::ConsoleHost& host) {
    QStringList failures;
    QStringList reportFailures;
    const QString shard = numbers.library.shard ? args.value(QStringLiteral("shard")) : QString();
    const auto report = pv::ReportTo(args.value(QStringLiteral("report")), shard, reportFailures);
    pv::AddRequestedDocuments(numbers.library, session, failures, report);
    if (session.documents.count() == 0) {
        failures += reportFailures;
        for (const QString& line : failures) {
            host.failure(line);
        }
        // A share or a library with nothing in it is nothing to do, not a failure.
        const bool emptyShare = numbers.library.shard || numbers.library.walk;
        return emptyShare && failures.isEmpty() ? 0 : kFailure;
    }
    // Ctrl+C or SIGTERM: the run ends its tool, removes its files and returns.
    const pv::StopSignals stopSignals([&session](int) { session.stop.request(); });

    const pv::ProgressPrinter printer(session.progress, host);
    bool allDone = false;
    pv::RunOutcome outcome;
    if (args.isSet(QStringLiteral("print-text"))) {
        outcome = printText(session, host, failures);
        allDone = outcome.ran && outcome.notProduced.isEmpty() && outcome.incomplete.isEmpty();
    } else {
        // Each path as soon as its file is whole, so a pipe can start on it during a long batch.
        const char end = args.isSet(QStringLiteral("null")) ? '\0' : '\n';
        int failed = 0;
        const std::unique_ptr<pv::ConversionJob> job = session.newConversionJob(
            numbers.jobs,
            [end, &failed, &host](const QString& produced) {
                // The terminal's progress line goes first: never the path run onto its end.
                host.clearStatus();
                pv::PrintLine(produced.toUtf8(), end, failed);
            },
            report);
        // The run works on a thread of its own, as in the window; this one prints its progress
        // and hears the stop signals.
        const pv::LoopWatch watch;
        QEventLoop waiting;
        QObject::connect(job.get(), &pv::ConversionJob::finished, &waiting,
                         [&outcome, &waiting](const pv::RunOutcome& ended) {
                             outcome = ended;
                             waiting.quit();
                         });
        job->start();
        waiting.exec();
        allDone = outputReached(host, failed) && outcome.complete();
        failures += reportFailures;
        if (args.isSet(QStringLiteral("timing"))) {
            host.note(QStringLiteral("longest wait of the main thread: %1 ms")
                          .arg(watch.longestWaitMs()));
        }
    }
    for (const QString& line : failures) {
        host.failure(line);
    }
    if (stopSignals.received() != 0) {
        return 128 + stopSignals.received();
    }
    return exitCodeOf(outcome, allDone, failures);
}

// The options and documents; a usage error when they cannot be read. --help and --version are
// answered by the parser, which prints them and ends the program.
std::optional<Numbers> parse(QCommandLineParser& args, QCoreApplication& app) {
    DescribeCliOptions(args);
    if (!args.parse(QCoreApplication::arguments())) {
        QString error = args.errorText();
        if (error.endsWith(u'.')) {
            error.chop(1);
        }
        std::fprintf(stderr, "pagevoice-cli: %s (see --help)\n", error.toLocal8Bit().constData());
        return std::nullopt;
    }
    for (const char* answered : {"help", "help-all", "version"}) {
        if (args.optionNames().contains(QString::fromLatin1(answered))) {
            args.process(app);
        }
    }
    std::optional<Numbers> numbers = readNumbers(args);
    if (numbers && !args.isSet(QStringLiteral("list-voices")) &&
        args.positionalArguments().isEmpty() && !pv::NamesDocumentsOtherwise(args) &&
        !pv::OnlyClearsCache(args)) {
        std::fputs("pagevoice-cli: no documents given (see --help)\n", stderr);
        return std::nullopt;
    }
    return numbers;
}

// Clears the cache, lists the voices, or converts; the exit code.
int run(const QCommandLineParser& args, const Numbers& numbers, pv::ConsoleHost& host) {
    if (!pv::ClearCacheIfAsked(args, host)) {
        return kFailure;
    }
    if (pv::OnlyClearsCache(args)) {
        return 0;
    }
    const pv::TempFolderResult temp = pv::OpenPrivateTempFolder();
    if (!temp.ok()) {
        host.failure(temp.error);
        return kFailure;
    }
    // A copy of the user's settings in memory: options given here are not remembered, and
    // nothing of the user's file changes, whatever becomes of the disks.
    // Every file this process writes lies in a folder of its own: shares of one library run at
    // once with one temporary folder.
    const pv::WorkFolder processFolder(temp.path);
    if (!processFolder.ok()) {
        host.failure(processFolder.error());
        return kFailure;
    }
    pv::SettingsStore store(pv::SettingsStore::UserFile(), pv::SettingsStore::InMemory{});
    pv::SpeechEngine engine;
    pv::Session session(store, host, engine,
                        pv::AppPaths{pv::ProgramFolder(), processFolder.path()});
    if (!pv::StartUp(session)) {
        return kFailure;
    }
    if (args.isSet(QStringLiteral("list-voices"))) {
        for (int i = 0; i < session.voices.items().size(); ++i) {
            std::printf("%c %3d  %s\n", i == session.voices.index() ? '*' : ' ', i,
                        session.voices.items()[i].toUtf8().constData());
        }
        return outputReached(host) ? 0 : kFailure;
    }
    if (!applyOptions(args, numbers, session)) {
        return kUsageError;
    }
    if (!pv::MakeOutputFolder(args, args.isSet(QStringLiteral("quiet")))) {
        return kFailure;
    }
    return convert(args, numbers, session, host);
}

}  // namespace

int main(int argc, char* argv[]) {
    pv::KeepLargeBuffersMapped();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagevoice-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(pv::kVersion));

    QCommandLineParser args;
    const std::optional<Numbers> numbers = parse(args, app);
    if (!numbers) {
        return kUsageError;
    }
    pv::ConsoleHost host(QStringLiteral("pagevoice-cli"));
    host.setQuiet(args.isSet(QStringLiteral("quiet")));
    const int code = run(args, *numbers, host);
    if (code != 0) {
        // Quiet held back the messages of the run; it failed, and they say why.
        host.printHeld();
    }
    return code;
}
