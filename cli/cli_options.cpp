/*
 * Registers on the parser every option the command-line tool accepts, with its help text, before
 * anything is parsed; no value is read or checked here. The general options are listed in this
 * function, and the check-box pairs, the library options and the cache option are appended by
 * their own functions, so their help lines follow these. An option given a value name such as N or
 * FOLDER takes a value; the rest are switches read with isSet.
 */
#include "cli/cli_options.h"

#include "cli/cache_option.h"
#include "cli/check_box_options.h"
#include "cli/library_options.h"

void DescribeCliOptions(QCommandLineParser& args) {
    // The exit codes described here are those the run returns: 0, 1, 75 and 2, and 128 plus the
    // signal number when stopped, which is 130 for SIGINT (2, Ctrl+C) and 143 for SIGTERM (15).
    args.setApplicationDescription(QStringLiteral(
        "Turns DjVu documents into spoken MP3 audio. Every option not given is taken from the "
        "settings the Pagevoice window keeps; options given here are not stored.\n\n"
        "Exit status: 0 when every document made its complete MP3 file (or its text); 1 when a "
        "document can never be converted as it is (damaged, unreadable, not DjVu, no text), each "
        "named with its reason; 75 when some failure may pass when tried again (a full disk, a "
        "stalled or killed tool), also when there were both kinds; 2 for a usage error; 130 or "
        "143 when stopped by Ctrl+C or SIGTERM."));
    // The parse step later looks for the names these add (help, help-all and version) and lets the
    // parser print the answer and end the program.
    args.addHelpOption();
    args.addVersionOption();
    // The parser does not refuse an empty list of documents; the caller accepts one only when
    // --recursive, --files-from, --list-voices or clearing the cache alone gives the work.
    args.addPositionalArgument(QStringLiteral("documents"),
                               QStringLiteral("DjVu files to convert."),
                               QStringLiteral("DOCUMENT..."));
    // The parser accepts options that exclude each other, such as --each and --joined or -o and
    // --beside, and numbers out of range; these are only refused after parsing.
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
        {QStringLiteral("pages"),
         QStringLiteral("Read only these pages of each document, such as 10-50 or 1-3,7,20-."),
         QStringLiteral("PAGES")},
        {QStringLiteral("ocr"),
         QStringLiteral("Read pages by recognising their image: auto (pages without text), never "
                        "or always."),
         QStringLiteral("WHEN")},
        {QStringLiteral("pronunciations"),
         QStringLiteral("Say words as FILE lists them, one \"word = how to say it\" a line, "
                        "besides the list of each language in "
                        "~/.config/pagevoice/pronunciations/."),
         QStringLiteral("FILE")},
        {QStringLiteral("print-text"),
         QStringLiteral("Print the text that would be spoken, with its pause markup; make no "
                        "audio.")},
        {QStringLiteral("jobs"),
         QStringLiteral("Speak and encode on N cores at once (default: every CPU this process may "
                        "use, within its CPU set and its control group's quota)."),
         QStringLiteral("N")},
        {QStringLiteral("timing"),
         QStringLiteral("At the end, print the longest time the main thread's events waited.")},
        {QStringLiteral("null"),
         QStringLiteral("End each written MP3 path with a NUL byte instead of a new line.")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("Print only the paths of the MP3 files written, and the reasons of any "
                        "failure.")},
    });
    // Appended after the general options, so their help lines come last.
    pv::AddCheckBoxOptions(args);
    pv::AddLibraryOptions(args);
    pv::AddCacheOption(args);
}
