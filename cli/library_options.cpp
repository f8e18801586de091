/*
 * Reads the library options into a LibraryRequest, makes the output folder, opens the per-document
 * JSON report and adds the chosen documents to a Session. ReadLibraryRequest checks the options.
 * AddRequestedDocuments passes the request to SelectDocuments and fills the session's document
 * list. It turns each name left out into a failure line and, when a report callback is given, a
 * failed record. ReportTo returns that callback, which writes into the caller's failures list by
 * reference, so the list must outlive it.
 */
#include "cli/library_options.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cstdio>

#include "conversion/document_record.h"
#include "core/locked_appender.h"
#include "library/folder_scan.h"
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
    // --recursive becomes both the root and the first path, made absolute, with walk set. For
    // example, -r books a.djvu run in /data gives paths /data/books and a.djvu and root
    // /data/books. That is why an explicit --root is refused alongside it.
    if (args.isSet(QStringLiteral("recursive"))) {
        if (!request.root.isEmpty()) {
            std::fputs("pagevoice-cli: --recursive and --root exclude each other\n", stderr);
            return std::nullopt;
        }
        request.root = QFileInfo(args.value(QStringLiteral("recursive"))).absoluteFilePath();
        request.paths.prepend(request.root);
        request.walk = true;
    }
    if (args.isSet(QStringLiteral("shard"))) {
        request.shard = Shard::Parse(args.value(QStringLiteral("shard")));
        // A value Shard::Parse rejects is a usage error, not an empty share.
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
    // No -o value, or a folder already there, needs nothing; mkpath makes missing parents too.
    if (folder.isEmpty() || QFileInfo(folder).isDir()) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "pagevoice-cli: cannot make the folder %s\n",
                     QFile::encodeName(folder).constData());
        return false;
    }
    if (!quiet) {
        std::fprintf(stderr, "pagevoice-cli: made the folder %s\n",
                     QFile::encodeName(folder).constData());
    }
    return true;
}

std::function<void(const DocumentRecord&)> ReportTo(const QString& report, const QString& shard,
                                                    QStringList& failures) {
    if (report.isEmpty()) {
        return {};
    }
    // Made at once, so that a share with nothing to do is told from one that never ran.
    LockedAppender appender(report);
    // Appending no bytes creates the file without adding a line. Its error goes to failures, and a
    // later line failing with the same text adds nothing more.
    if (!appender.append(QByteArray())) {
        failures.append(appender.error());
    }
    const QString host = QSysInfo::machineHostName();
    return [appender, host, shard, &failures](const DocumentRecord& given) mutable {
        DocumentRecord record = given;
        record.host = host;
        record.shard = shard;
        // The result is made absolute so each line names its file independent of the working
        // folder; an empty result stays empty.
        if (!record.result.isEmpty()) {
            record.result = QFileInfo(record.result).absoluteFilePath();
        }
        if (!appender.append(RecordLine(record)) && !failures.contains(appender.error())) {
            failures.append(appender.error());
        }
    };
}

void AddRequestedDocuments(const LibraryRequest& request, Session& session, QStringList& failures,
                           const std::function<void(const DocumentRecord&)>& report) {
    LibraryRequest named = request;
    QStringList notUtf8;
    // A name that is not UTF-8 cannot be opened through the decoded text.
    named.paths.removeIf([&notUtf8](const QString& path) {
        // Only names that carry U+FFFD and also do not exist are taken out; a real file whose name
        // holds that character stays.
        const bool lost = path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
        if (lost) {
            notUtf8.append(path);
        }
        return lost;
    });
    // Names that SelectDocuments itself finds not to be UTF-8 join these below, so both kinds get
    // the same failure line and record.
    const LibrarySelection selection =
        SelectDocuments(named, session.host, session.paths.tempFolder);
    for (const QString& document : selection.documents) {
        session.documents.add(document);
    }
    session.mirrorRoot = selection.root;
    failures += selection.problems;
    notUtf8 += selection.notUtf8;
    // One timestamp serves as start and end of every such record, since none of these documents
    // was worked on.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& name : notUtf8) {
        const QString& reason = kNotUtf8Reason;
        failures.append(name + QStringLiteral(" (") + reason + u')');
        if (report) {
            DocumentRecord record;
            record.source = name;
            record.state = QStringLiteral("failed");
            record.reason = reason;
            // Permanent, since the same name fails the same way on every retry.
            record.failure = QStringLiteral("permanent");
            record.started = now;
            record.ended = now;
            report(record);
        }
    }
}

}  // namespace pv
