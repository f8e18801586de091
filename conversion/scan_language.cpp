/*
 * Maps a language code to the names of the recognition data Tesseract reads. RecognitionLanguages
 * resolves the code through LanguageByCode and looks for the table row whose code equals the
 * resolved one. It returns that row's data name, with "+eng" added when the language is not
 * written in Latin letters. A code that does not resolve, or has no row, gives "eng".
 */
#include "conversion/scan_language.h"

#include "speech/language_voices.h"

namespace pv {

namespace {

// `latin` alone decides whether English data is added. Several codes may share one data name: "nb"
// and "nn" both give "nor".
struct Row {
    const char* code;       // the guesser's
    const char* tesseract;  // its data's name, the package's after "tesseract-ocr-"
    bool latin;             // written in Latin letters
};

// Every spoken language that Tesseract has data for.
constexpr Row kRows[] = {
    {"af", "afr", true},           {"am", "amh", false},
    {"ar", "ara", false},          {"az", "aze", true},
    {"be", "bel", false},          {"bg", "bul", false},
    {"bn", "ben", false},          {"bs", "bos", true},
    {"ca", "cat", true},           {"cs", "ces", true},
    {"cy", "cym", true},           {"da", "dan", true},
    {"de", "deu", true},           {"el", "ell", false},
    {"en", "eng", true},           {"eo", "epo", true},
    {"es", "spa", true},           {"et", "est", true},
    {"eu", "eus", true},           {"fa", "fas", false},
    {"fi", "fin", true},           {"fr", "fra", true},
    {"ga", "gle", true},           {"gd", "gla", true},
    {"grc", "grc", false},         {"gu", "guj", false},
    {"he", "heb", false},          {"hi", "hin", false},
    {"hr", "hrv", true},           {"ht", "hat", true},
    {"hu", "hun", true},           {"hy", "hye", false},
    {"id", "ind", true},           {"is", "isl", true},
    {"it", "ita", true},           {"ja", "jpn", false},
    {"ka", "kat", false},          {"kk", "kaz", false},
    {"kn", "kan", false},          {"ko", "kor", false},
    {"ky", "kir", false},          {"la", "lat", true},
    {"lb", "ltz", true},           {"lt", "lit", true},
    {"lv", "lav", true},           {"mi", "mri", true},
    {"mk", "mkd", false},          {"ml", "mal", false},
    {"mr", "mar", false},          {"ms", "msa", true},
    {"mt", "mlt", true},           {"my", "mya", false},
    {"nb", "nor", true},           {"ne", "nep", false},
    {"nl", "nld", true},           {"nn", "nor", true},
    {"pa", "pan", false},          {"pl", "pol", true},
    {"pt", "por", true},           {"quz", "que", true},
    {"ro", "ron", true},           {"ru", "rus", false},
    {"sd", "snd", false},          {"si", "sin", false},
    {"sk", "slk", true},           {"sl", "slv", true},
    {"sq", "sqi", true},           {"sr-Cyrl", "srp", false},
    {"sr-Latn", "srp_latn", true}, {"sv", "swe", true},
    {"sw", "swa", true},           {"ta", "tam", false},
    {"th", "tha", false},          {"tr", "tur", true},
    {"tt", "tat", false},          {"ug", "uig", false},
    {"uk", "ukr", false},          {"ur", "urd", false},
    {"uz", "uzb", true},           {"uz-Cyrl", "uzb_cyrl", false},
    {"vi", "vie", true},           {"zh-Hans", "chi_sim", false},
    {"zh-Hant", "chi_tra", false},
};

}  // namespace

QString RecognitionLanguages(const QString& code) {
    // The table is compared with the code LanguageByCode returns, not with `code` as given.
    const std::optional<LanguageVoice> language = LanguageByCode(code);
    if (language) {
        for (const Row& row : kRows) {
            if (language->code == QLatin1String(row.code)) {
                const QString data = QString::fromLatin1(row.tesseract);
                // For example, "de" gives "deu", and "ru", whose row is not Latin, gives
                // "rus+eng".
                return row.latin ? data : data + QStringLiteral("+eng");
            }
        }
    }
    // Reached for "", for a code LanguageByCode does not know, and for a language with no row in
    // the table.
    return QStringLiteral("eng");
}

}  // namespace pv
