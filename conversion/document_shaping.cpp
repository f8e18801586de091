#include "conversion/document_shaping.h"

#include <QFile>
#include <algorithm>

#include "book/book_info.h"
#include "book/text_extraction.h"
#include "conversion/run_frame.h"
#include "conversion/text_options.h"
#include "core/file_utils.h"
#include "core/procedure.h"
#include "speech/language_voices.h"
#include "text/document_language.h"
#include "text/language_guesser.h"

namespace pv {

namespace {

const QString kNoWords = QStringLiteral("its text has no words to read");
constexpr int kLanguagePages = 100;  // of a book, enough to tell its language by

// Whether the extractor's text holds anything but blanks and page ends.
bool holdsAnything(const QString& extracted) {
    QFile file(extracted);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 16);
        if (std::any_of(block.cbegin(), block.cend(),
                        [](char c) { return static_cast<unsigned char>(c) > ' '; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString NoTextReason() {
    return QStringLiteral("no text could be extracted from it");
}

DocumentShaping::DocumentShaping(RunFrame& frame, const VoiceSelection& voices,
                                 const TextChoice& text)
    : frame_(frame), voices_(voices), text_(text) {}

DocumentShaping::~DocumentShaping() = default;

DocumentVoice DocumentShaping::chooseVoice(const QString& document, const QString& extracted,
                                           const BookInfo& info) {
    QString code = voices_.forcedLanguage;
    if (code.isEmpty()) {
        if (!guesser_) {
            guesser_ = std::make_unique<LanguageGuesser>(GuessableCodes());
        }
        const std::optional<LanguageVoice> hint = LanguageByCode(info.language);
        code = DocumentLanguage(extracted, *guesser_, hint ? hint->code : QString());
        if (code.isEmpty() && !document.isEmpty() && info.read && !info.pageFiles.anyUnread()) {
            // Too little to tell, as a page or two of a range may be: the whole book's text
            // (never a book with a page that cannot be read: it may be a FIFO that never ends).
            const QString whole = frame_.temp(QStringLiteral("language-sample.txt"));
            if (ExtractText(frame_.host, document, whole, frame_.toolProgress(whole)).succeeded()) {
                code = DocumentLanguage(whole, *guesser_, hint ? hint->code : QString());
            }
            DeleteFileQuietly(whole);
        }
    }
    return voices_.forDocument(code);
}

ShapedDocument DocumentShaping::shape(const QString& document, const QString& extracted,
                                      const BookInfo& info, const QList<PageMark>& marks,
                                      const QString& text) {
    ShapedDocument shaped;
    bool anyText = false;
    Procedure& proc = *frame_.proc;
    const bool done = proc.step([&] {
        shaped.voice = chooseVoice(document, extracted, info);
        TextShaping shaping = text_.shaping;
        shaping.language = shaped.voice.language;
        anyText = ShapeSpokenText(
            extracted, text, shaping, [this] { frame_.pump(); }, marks, &shaped.headingsNotFound);
    });
    if (!done) {
        shaped.failure = proc.lastFailure();
    } else if (!anyText) {
        // Page numbers and tick labels only is text, but nothing to say.
        shaped.failure = Failure::ofDocument(holdsAnything(extracted) ? kNoWords : NoTextReason());
    }
    DeleteFileQuietly(extracted);
    return shaped;
}

}  // namespace pv
