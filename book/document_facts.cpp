/*
 * Runs the document-facts helper on one document and parses its output file into DocumentFacts.
 * Each line is a set of tab-separated fields whose first field names the kind. A line of unknown
 * kind or with the wrong field count is skipped, but a malformed count or an out-of-range page
 * number discards everything. Output without an "end" line counts as unread, so a run that stopped
 * partway gives empty facts.
 */
#include "book/document_facts.h"

#include <QFile>

#include "core/external_tools.h"
#include "core/file_probe.h"
#include "core/path_utils.h"
#include "core/program_folder.h"
#include "core/run_and_wait.h"
#include "core/work_folder.h"

namespace pv {

namespace {

// This is 64 MB; output beyond it is not read.
constexpr qsizetype kMostOutput = 64 << 20;

// "\t", "\n" and "\r" become their control characters, and any other escaped character stands for
// itself ("\\" gives one backslash). A lone trailing backslash is kept as it is.
QString unescaped(const QByteArray& field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            c = field[++i];
            c = c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        bytes.append(c);
    }
    return QString::fromUtf8(bytes);
}

bool toCount(const QByteArray& text, int* out) {
    bool ok = false;
    *out = text.toInt(&ok);
    // Negative numbers are rejected, so "-1" fails as a count.
    return ok && *out >= 0;
}

}  // namespace

DocumentFacts ParseDocumentFacts(const QByteArray& text) {
    DocumentFacts facts;
    bool ended = false;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // split always returns at least one field; a blank line has kind "" and is skipped.
        const QByteArray& kind = fields[0];
        if (kind == "type" && fields.size() == 2) {
            facts.type = unescaped(fields[1]);
        } else if (kind == "pages" && fields.size() == 2) {
            if (!toCount(fields[1], &facts.pageCount)) {
                return {};
            }
            // "page" and "text" lines must follow "pages": before it the count is 0, so their
            // range check fails and everything is discarded.
            facts.pages.resize(facts.pageCount);
            facts.pageText.fill(DocumentFacts::PageText::Unknown, facts.pageCount);
        } else if (kind == "page" && fields.size() == 5) {
            int page = 0;
            if (!toCount(fields[1], &page) || page < 1 || page > facts.pageCount) {
                return {};
            }
            facts.pages[page - 1] = {unescaped(fields[2]), unescaped(fields[4])};
        } else if (kind == "meta" && fields.size() == 3) {
            facts.metadata.append({unescaped(fields[1]), unescaped(fields[2])});
        } else if (kind == "outline" && fields.size() == 4) {
            int depth = 0;
            if (!toCount(fields[1], &depth)) {
                return {};
            }
            facts.outline.append({unescaped(fields[2]), unescaped(fields[3]), depth});
        } else if (kind == "text" && fields.size() == 3) {
            int page = 0;
            if (!toCount(fields[1], &page) || page < 1 || page > facts.pageCount) {
                return {};
            }
            // Any word other than "yes" or "none" counts as a failed text check.
            facts.pageText[page - 1] = fields[2] == "yes"    ? DocumentFacts::PageText::Some
                                       : fields[2] == "none" ? DocumentFacts::PageText::None
                                                             : DocumentFacts::PageText::Failed;
        } else if (kind == "cut") {
            facts.outlineCut = true;
        } else if (kind == "end") {
            ended = true;
        }
    }
    // Without "end" the facts are discarded even if every line so far parsed.
    if (!ended) {
        return {};
    }
    facts.read = true;
    return facts;
}

DocumentFacts ReadDocumentFacts(Host& host, const QString& document, const QString& workFolder,
                                int stallSeconds) {
    if (!IsOpenableFile(document)) {
        return {};
    }
    const QString outputFile = NewWorkFile(workFolder, QStringLiteral("document-facts"));
    if (outputFile.isEmpty()) {
        return {};
    }
    WaitProgress wait;
    wait.outputFile = outputFile;
    wait.stallSeconds = stallSeconds;
    const ToolResult result = RunAndWait(host, HelperProgram(kDocumentFactsProgram),
                                         {PathArgument(document)}, wait, nullptr, outputFile);
    QFile out(outputFile);
    QByteArray text;
    if (result.succeeded() && out.open(QIODevice::ReadOnly)) {
        // Output past kMostOutput is cut off; any "end" line beyond the cut is lost, so the facts
        // come back unread.
        text = out.read(kMostOutput);
    }
    out.close();
    QFile::remove(outputFile);
    // After a failed run the text is empty and has no "end" line, so the result is empty facts.
    return ParseDocumentFacts(text);
}

}  // namespace pv
