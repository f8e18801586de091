/*
 * Turns the command line's library options into a request, and the request into documents on a
 * session. AddLibraryOptions declares the options and ReadLibraryRequest reads them back, refusing
 * combinations it cannot honour. MakeOutputFolder makes the output folder when it is absent, and
 * ReportTo builds a callback that appends a report line for each document. AddRequestedDocuments
 * drops names that cannot be opened, selects the documents and adds them to the session. Problems
 * are gathered in a shared failures list rather than stopping the run.
 */
#include "session/library_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "conversion/document_record.h"
#include "platform/locked_appender.h"
#include "session/session.h"

namespace pv {

void AddLibraryOptions(QCommandLineParser& args) {
    args.addOptions({
        {{QStringLiteral("r"), QStringLiteral("recursive")},
         QStringLiteral("Convert every DjVu document below LIBRARY, mirroring its folders below "
                        "the output folder."),
         QStringLiteral("LIBRARY")},
        {QStringLiteral("root"),
         QStringLiteral("What relative paths are taken from, and what the output folder mirrors."),
         QStringLiteral("DIR")},
        {QStringLiteral("files-from"),
         QStringLiteral("Convert the documents FILE lists, one path a line (NUL-separated with "
                        "--null); - for standard input."),
         QStringLiteral("FILE")},
        {QStringLiteral("shard"),
         QStringLiteral("Convert only share K of N of the documents, the same share on every "
                        "machine."),
         QStringLiteral("K/N")},
        {QStringLiteral("report"),
         QStringLiteral("Append one JSON line for each document to FILE."), QStringLiteral("FILE")},
    });
}

std::optional<LibraryRequest> ReadLibraryRequest(const QCommandLineParser& args) {
    LibraryRequest request;
    request.paths = args.positionalArguments();
    request.nulSeparated = args.isSet(QStringLiteral("null"));
    request.filesFrom = args.value(QStringLiteral("files-from"));
    request.root = args.value(QStringLiteral("root"));
    // --recursive sets the root itself, so a separate --root is refused with a message.
    if (args.isSet(QStringLiteral("recursive"))) {
        if (!request.root.isEmpty()) {
            std::fputs("pagevoice-cli: --recursive and --root exclude each other\n", stderr);
            return std::nullopt;
        }
        // The library becomes the absolute root and goes before any positional paths.
        request.root = QFileInfo(args.value(QStringLiteral("recursive"))).absoluteFilePath();
        request.paths.prepend(request.root);
        request.walk = true;
    }
    if (args.isSet(QStringLiteral("shard"))) {
        // Text that is not a valid K/N leaves the shard empty, which ends the read with a message.
        request.shard = Shard::Parse(args.value(QStringLiteral("shard")));
        if (!request.shard) {
            std::fputs("pagevoice-cli: --shard takes K/N with 1 <= K <= N, such as 2/5\n", stderr);
            return std::nullopt;
        }
    }
    return request;
}

bool NamesDocumentsOtherwise(const QCommandLineParser& args) {
    return args.isSet(QStringLiteral("recursive")) || args.isSet(QStringLiteral("files-from"));
}

bool MakeOutputFolder(const QCommandLineParser& args, bool quiet) {
    const QString folder = args.value(QStringLiteral("output-folder"));
    // Nothing is needed when no folder is asked for or one already stands there; mkpath also makes
    // any missing parent folders.
    if (folder.isEmpty() || QFileInfo(folder).isDir()) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "pagevoice-cli: cannot make the folder %s\n",
                     QFile::encodeName(folder).constData());
        return false;
    }
    // The note is left out when quiet, but a failure to make the folder is reported either way.
    if (!quiet) {
        std::fprintf(stderr, "pagevoice-cli: made the folder %s\n",
                     QFile::encodeName(folder).constData());
    }
    return true;
}

std::function<void(const DocumentRecord&)> ReportTo(const QString& report, QStringList& failures) {
    // Without a report file the caller gets an empty function, so no report line is ever written.
    if (report.isEmpty()) {
        return {};
    }
    // The appender lives inside the callback, which is mutable, while `failures` is held by
    // reference and must outlive the callback. An error that repeats on every document is added to
    // the failures only once.
    return [appender = LockedAppender(report), &failures](const DocumentRecord& record) mutable {
        if (!appender.append(RecordLine(record)) && !failures.contains(appender.error())) {
            failures.append(appender.error());
        }
    };
}

void AddRequestedDocuments(const LibraryRequest& request, Session& session, QStringList& failures) {
    // Copied, so the caller's request keeps every path it gave.
    LibraryRequest named = request;
    // A name that is not UTF-8 cannot be opened through the decoded text.
    named.paths.removeIf([&failures](const QString& path) {
        // A decoded name holding the replacement character is dropped and reported only when
        // nothing exists under it; one that exists is kept.
        const bool lost = path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
        if (lost) {
            failures.append(path + QStringLiteral(" (its name is not valid UTF-8)"));
        }
        return lost;
    });
    const LibrarySelection selection =
        SelectDocuments(named, session.host, session.paths.tempFolder);
    for (const QString& document : selection.documents) {
        session.documents.add(document);
    }
    // The session mirrors the tree of whatever root the selection settled on.
    session.mirrorRoot = selection.root;
    // Selection problems follow the names already reported as lost.
    failures += selection.problems;
}

}  // namespace pv
