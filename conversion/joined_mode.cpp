// "Convert all DjVus to one MP3 file": every document read and shaped into parts, documents in a
// row with the same voice sharing one, then all parts spoken into Joined.mp3.
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "book/book_info.h"
#include "book/cover_drawing.h"
#include "book/document_facts.h"
#include "book/document_identity.h"
#include "conversion/conversion_run.h"
#include "conversion/document_shaping.h"
#include "conversion/fingerprint.h"
#include "conversion/result_names.h"
#include "conversion/run_frame.h"
#include "conversion/voice_choice.h"
#include "core/file_probe.h"
#include "core/file_utils.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/work_folder.h"
#include "library/document_list.h"

namespace pv {

namespace {

// resultPathFor places this name beside the last listed document.
const QString kJoinedName = QStringLiteral("Joined.mp3");

// Appends a whole file to `out`; false when it held nothing.
bool append(const QString& from, QFile& out) {
    // Copies the file in 1 MiB blocks. A short write throws. The function returns false when the
    // file cannot be opened or is empty.
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    qint64 bytes = 0;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        bytes += block.size();
        if (out.write(block) != block.size()) {
            throw AppError::cannotWrite(out.fileName(), out.errorString());
        }
    }
    return bytes > 0;
}

// "a.djvu, b.djvu and 3 more".
QString namesOf(const QStringList& documents) {
    // With seven documents, this gives five names followed by " and 2 more".
    constexpr int kNamed = 5;
    QStringList names;
    for (const QString& document : documents.mid(0, kNamed)) {
        names.append(FileNamePart(document));
    }
    QString text = names.join(QStringLiteral(", "));
    if (documents.size() > kNamed) {
        text += QStringLiteral(" and %1 more").arg(documents.size() - kNamed);
    }
    return text;
}

}  // namespace

// What the documents gave: the parts to speak and what the tag and the message say of them.
struct ConversionRun::Joined {
    QList<SpokenPart> parts;
    // Also throws through close() when a write failed, so a part is never used half-written.
    QFile file;          // the last part's text, open while documents are added
    QStringList spoken;  // the documents that gave text
    int coverPage = 0;   // the first one's cover page
    QStringList titles;
    QSet<QString> authors;
    QStringList languages;
    QStringList described;
    QStringList missing;
    // This is the same list as missing, without folders.
    QStringList missingByName;  // the same without folders, for the tag
    int pagesWanted = 0;
    int pagesRead = 0;

    // The part the next document's text goes to: the last one, when its voice is the same.
    void partFor(const DocumentVoice& voice, const QString& newText) {
        // Consecutive documents share a part only when both the voice key and the language match.
        // Voices A, A, B, A give three parts.
        if (!parts.isEmpty() && parts.last().voice.voice.key() == voice.voice.key() &&
            parts.last().voice.language == voice.language) {
            return;
        }
        // The previous part is closed, and any write error is raised, before the same QFile is
        // pointed at the new name.
        close();
        parts.append({newText, voice});
        file.setFileName(newText);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(newText, file.errorString());
        }
    }
    // QFile reports a failed final flush only through error() after close(), so that is checked
    // here.
    void close() {
        file.close();
        if (file.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(file.fileName(), file.errorString());
        }
    }
    // Deletes the part texts but leaves the list as it is.
    void dropParts() {
        for (const SpokenPart& part : parts) {
            DeleteFileQuietly(part.text);
        }
    }
};

// Reads facts for every listed document in order. A document that cannot be opened keeps default
// facts, but its hash is still added, so the joined hash covers every row.
QList<DocumentFacts> ConversionRun::identifyJoined() {
    QList<DocumentFacts> facts(in_.documents.count());
    QStringList hashes;
    for (int i = 1; i <= in_.documents.count(); ++i) {
        const QString document = in_.documents.value(i - 1);
        frame_->pump();
        if (IsOpenableFile(document)) {
            frame_->proc->step([&] {
                facts[i - 1] = ReadDocumentFacts(cx_.host, document, frame_->work->path(),
                                                 frame_->stallSeconds);
            });
        } else {
            // Skipping a line keeps the step numbering the same for each row.
            frame_->proc->skipLine();  // the same numbers whether a document is there or not
        }
        hashes.append(DocumentContentHash(document, facts[i - 1]));
    }
    tags_.documentHash = JoinedContentHash(hashes);
    return facts;
}

void ConversionRun::joinDocuments(Joined& joined, const QList<DocumentFacts>& facts) {
    // One scratch text is reused for each document and deleted after it.
    const QString text = frame_->temp(QStringLiteral("document.txt"));
    for (int i = 1; i <= in_.documents.count(); ++i) {
        const QString document = in_.documents.value(i - 1);
        // A document that beginDocument turns down adds nothing: no text, no tags and no counts.
        if (!beginDocument(i, document, false)) {
            continue;
        }
        const BookInfo info = BookInfoFrom(facts[i - 1], document);
        const QString title = TitleOf(info, document);
        PagesRead pages;
        ShapedDocument shaped = prepare(document, DocumentContentHash(document, facts[i - 1]), info,
                                        PlanChapters(info, in_.pages, title), text, &pages);
        const QString& missing = pages.missing;
        if (!shaped.failure) {
            frame_->proc->step([&] {
                // The new part's file is named output(N+1).txt, where N is the number of parts so
                // far. A name is built even when the current part is reused.
                joined.partFor(
                    shaped.voice,
                    frame_->temp(QStringLiteral("output%1.txt").arg(joined.parts.size() + 1)));
                // A CRLF separates one document's text from the next. An empty text makes the
                // document fail with the no-text reason.
                if (append(text, joined.file)) {
                    joined.file.write("\r\n");
                } else {
                    shaped.failure = Failure::ofDocument(NoTextReason());
                }
            });
        }
        DeleteFileQuietly(text);
        // Failed documents are reported one by one and left out of every tag and page count.
        if (shaped.failure) {
            notProduced(document, *shaped.failure);
            continue;
        }
        joined.pagesWanted += pages.wanted;
        joined.pagesRead += pages.read;
        // The cover comes from the first document that actually gave text, not the first one
        // listed.
        if (joined.spoken.isEmpty()) {
            joined.coverPage = info.coverPage;
        }
        joined.spoken.append(document);
        joined.titles.append(title);
        // A set, so the artist tag is filled only when every spoken document has the same author.
        joined.authors.insert(info.author);
        for (const QString& language : LanguageTagOf(shaped.voice)) {
            if (!joined.languages.contains(language)) {
                joined.languages.append(language);
            }
        }
        if (!joined.described.contains(shaped.voice.description())) {
            joined.described.append(shaped.voice.description());
        }
        if (!missing.isEmpty()) {
            joined.missing.append(document + QStringLiteral(": ") + missing);
            joined.missingByName.append(FileNamePart(document) + QStringLiteral(": ") + missing);
        }
    }
}

// Hashes and fingerprints every document, then checks the claimed result. A result already made
// from the same content the same way returns before any text is shaped.
void ConversionRun::allInOneMode() {
    frame_->joining();
    const int rows = in_.documents.count();
    // The last row decides the folder of Joined.mp3.
    const QString wanted = resultPathFor(in_.documents.value(rows - 1), kJoinedName);
    // Resets the tags so nothing carries over from an earlier result of this run.
    tags_ = AudioTags{};
    const QList<DocumentFacts> facts = identifyJoined();
    tags_.fingerprint = ConversionFingerprint(tags_.documentHash, settingsText(true));
    ResultNames names;
    ResultTarget target = claimResult(names, wanted);
    const QString& result = target.path;
    if (alreadyFinished(result, tags_.fingerprint, 0, 0, result)) {
        return;
    }
    // The clock starts only after the early return, so that check is not timed.
    clock_.restart();
    Joined joined;
    joinDocuments(joined, facts);
    // A failed close of the last part drops every part and is reported against the joined result.
    if (!frame_->proc->step([&] { joined.close(); })) {
        joined.dropParts();
        notProduced(result, frame_->proc->lastFailure());
        return;
    }
    // Each document has already been reported on its own, so nothing more is said here.
    if (joined.spoken.isEmpty() || joined.parts.isEmpty()) {
        joined.dropParts();
        return;
    }
    if (wouldOverwriteADocument(result)) {
        joined.dropParts();
        notProduced(result,
                    Failure::ofDocument(QStringLiteral("it would replace a listed document")));
        return;
    }
    // Three titles starting with "A" give "A and 2 more".
    tags_.title = joined.titles.size() == 1 ? joined.titles.first()
                                            : QStringLiteral("%1 and %2 more")
                                                  .arg(joined.titles.first())
                                                  .arg(joined.titles.size() - 1);
    // The artist is left empty when the authors differ.
    tags_.artist = joined.authors.size() == 1 ? *joined.authors.cbegin() : QString();
    tags_.albumArtist = tags_.artist;
    QStringList narrators;
    // Narrators are listed once each, in the order their parts are spoken.
    for (const SpokenPart& part : joined.parts) {
        if (!narrators.contains(part.voice.voice.displayName)) {
            narrators.append(part.voice.voice.displayName);
        }
    }
    tags_.narrator = narrators.join(QStringLiteral("; "));
    tags_.album = tags_.title;
    tags_.comment = QStringLiteral("Spoken from ") + namesOf(joined.spoken);
    tags_.languages = joined.languages;
    tags_.pages = joined.pagesWanted;
    tags_.pagesRead = joined.pagesRead;
    tags_.missing = joined.missingByName.join(QStringLiteral("; "));
    // The cover is drawn from the first spoken document at that document's cover page.
    tags_.cover = DrawCover(cx_.host, joined.spoken.first(), joined.coverPage, frame_->work->path(),
                            &frame_->stop, frame_->stallSeconds);
    frame_->useListForm();
    // The incomplete entry is added only when the conversion succeeded. Its form, "result
    // (missing; ...)", is what RecordOf takes apart.
    if (convertInto(target, wanted, joined.parts, joined.described.join(QStringLiteral("; "))) &&
        !joined.missing.isEmpty()) {
        outcome_.incomplete.append(result + QStringLiteral(" (") +
                                   joined.missing.join(QStringLiteral("; ")) + u')');
    }
}

}  // namespace pv
