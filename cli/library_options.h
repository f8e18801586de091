#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "library/library_selection.h"

namespace pv {

// The command line's options for converting a library: folder trees, lists of paths, shares of
// the work, and a record of each document.
void AddLibraryOptions(QCommandLineParser& args);

// The request the options and positional arguments make; nothing, after saying why on standard
// error, when an option's value is wrong.
std::optional<LibraryRequest> ReadLibraryRequest(const QCommandLineParser& args);

// Whether the options name documents some other way than as arguments.
bool NamesDocumentsOtherwise(const QCommandLineParser& args);

// Makes the output folder -o names, with its parents, when it is missing, and says so on
// standard error; false, after saying why, when it cannot be made.
bool MakeOutputFolder(const QCommandLineParser& args, bool quiet);

class Session;
struct DocumentRecord;

// What records each document's outcome as a JSON line in `report` ("" for no report), with this
// machine's name and the share `shard` ("K/N", "" for none); a line that cannot be written adds
// its reason to `failures`. The file is made at once, also when nothing is recorded in it.
std::function<void(const DocumentRecord&)> ReportTo(const QString& report, const QString& shard,
                                                    QStringList& failures);

// Adds the documents the request names to the session's list, and mirrors the request's root
// below the output folder; `failures` gets what could not be taken, each with why, and `report`
// (when set) a record of each name left out because it is not UTF-8.
void AddRequestedDocuments(const LibraryRequest& request, Session& session, QStringList& failures,
                           const std::function<void(const DocumentRecord&)>& report = {});

}  // namespace pv
