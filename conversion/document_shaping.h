#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <memory>

#include "conversion/text_options.h"
#include "core/failure.h"
#include "speech/voice_selection.h"
#include "text/spoken_text.h"

namespace pv {

class LanguageGuesser;
class RunFrame;
struct BookInfo;

// A document's text made ready to speak, and the voice that speaks it.
struct ShapedDocument {
    std::optional<Failure> failure;  // none when there is something to speak
    DocumentVoice voice;
    int headingsNotFound = 0;  // chapters placed with the one before: no heading on their page
};

// How much of a document was read: "" and equal counts when all of it.
struct PagesRead {
    QString missing;  // "3 of 6 pages could not be read"
    int wanted = 0;
    int read = 0;
};

// The second stage of a run: finds the document's language and so its voice, then turns the
// extracted text into what that voice reads (page furniture out, split words joined, symbols in
// Why a document whose extractor gave no text makes no result.
QString NoTextReason();

// words of the language, chapter marks in place).
class DocumentShaping {
  public:
    DocumentShaping(RunFrame& frame, const VoiceSelection& voices, const TextChoice& text);
    ~DocumentShaping();

    // `document` is what `extracted` was read from (some of its pages, perhaps).
    ShapedDocument shape(const QString& document, const QString& extracted, const BookInfo& info,
                         const QList<PageMark>& marks, const QString& text);

  private:
    DocumentVoice chooseVoice(const QString& document, const QString& extracted,
                              const BookInfo& info);

    RunFrame& frame_;
    const VoiceSelection& voices_;
    const TextChoice& text_;
    std::unique_ptr<LanguageGuesser> guesser_;  // loaded at the first document that needs it
};

}  // namespace pv
