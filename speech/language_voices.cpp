/*
 * Builds, once per process, the list of spoken languages from kRows and a lookup from every known
 * spelling of each language to its entry in that list. LanguageByCode normalises a tag and tries
 * ever shorter leading parts of it against the lookup. The list and the lookup live together in
 * one static Table, because the lookup holds addresses of the list's elements. SpokenLanguages and
 * GuessableCodes both read the list in table order.
 */
#include "speech/language_voices.h"

#include <QHash>

namespace pv {

namespace {

// One language: the guesser's code, the English name, the eSpeak NG voice identifier, and a
// space-separated list of extra spellings. MakeIndex pairs row i with language i, so kRows and the
// built list must keep the same order.
struct Row {
    const char* code;
    const char* name;
    const char* voice;
    // Other ways of writing it: ISO 639-2 (both forms where they differ), older codes, eSpeak's.
    const char* aliases;
};

// libexttextcat's fingerprints against eSpeak NG 1.51's voices. Where the two name a language
// differently the fingerprint's code is kept: Serbian has one voice for both scripts, Nynorsk is
// read by the Bokmål voice, and Mandarin reads both sets of characters. Azerbaijani in Cyrillic
// is left out because the voice spells it letter by letter.
constexpr Row kRows[] = {
    {"af", "Afrikaans", "gmw/af", "afr"},
    {"am", "Amharic", "sem/am", "amh"},
    {"ar", "Arabic", "sem/ar", "ara"},
    {"az", "Azerbaijani", "trk/az", "aze az-latn"},
    {"be", "Belarusian", "zle/be", "bel"},
    {"bg", "Bulgarian", "zls/bg", "bul"},
    {"bn", "Bengali", "inc/bn", "ben"},
    {"bs", "Bosnian", "zls/bs", "bos"},
    {"ca", "Catalan", "roa/ca", "cat"},
    {"cs", "Czech", "zlw/cs", "ces cze"},
    {"cy", "Welsh", "cel/cy", "cym wel"},
    {"da", "Danish", "gmq/da", "dan"},
    {"de", "German", "gmw/de", "deu ger"},
    {"el", "Greek", "grk/el", "ell gre"},
    {"en", "English", "gmw/en", "eng"},
    {"eo", "Esperanto", "art/eo", "epo"},
    {"es", "Spanish", "roa/es", "spa"},
    {"et", "Estonian", "urj/et", "est"},
    {"eu", "Basque", "eu", "eus baq"},
    {"fa", "Persian", "ira/fa", "fas per"},
    {"fi", "Finnish", "urj/fi", "fin"},
    {"fr", "French", "roa/fr", "fra fre"},
    {"ga", "Irish", "cel/ga", "gle"},
    {"gd", "Scottish Gaelic", "cel/gd", "gla"},
    {"grc", "Ancient Greek", "grk/grc", ""},
    {"gu", "Gujarati", "inc/gu", "guj"},
    {"gug", "Guarani", "sai/gn", "gn grn"},
    {"haw", "Hawaiian", "map/haw", ""},
    {"he", "Hebrew", "sem/he", "heb iw"},
    {"hi", "Hindi", "inc/hi", "hin"},
    {"hr", "Croatian", "zls/hr", "hrv"},
    {"ht", "Haitian Creole", "roa/ht", "hat"},
    {"hu", "Hungarian", "urj/hu", "hun"},
    {"hy", "Armenian", "ine/hy", "hye arm"},
    {"ia", "Interlingua", "art/ia", "ina"},
    {"id", "Indonesian", "poz/id", "ind in"},
    {"is", "Icelandic", "gmq/is", "isl ice"},
    {"it", "Italian", "roa/it", "ita"},
    {"ja", "Japanese", "jpx/ja", "jpn"},
    {"ka", "Georgian", "ccs/ka", "kat geo"},
    {"kk", "Kazakh", "trk/kk", "kaz"},
    {"kl", "Greenlandic", "esx/kl", "kal"},
    {"kn", "Kannada", "dra/kn", "kan"},
    {"ko", "Korean", "ko", "kor"},
    {"ky", "Kyrgyz", "trk/ky", "kir"},
    {"la", "Latin", "itc/la", "lat"},
    {"lb", "Luxembourgish", "gmw/lb", "ltz"},
    {"lt", "Lithuanian", "bat/lt", "lit"},
    {"lv", "Latvian", "bat/lv", "lav"},
    {"mi", "Maori", "poz/mi", "mri mao"},
    {"mk", "Macedonian", "zls/mk", "mkd mac"},
    {"ml", "Malayalam", "dra/ml", "mal"},
    {"mr", "Marathi", "inc/mr", "mar"},
    {"ms", "Malay", "poz/ms", "msa may"},
    {"mt", "Maltese", "sem/mt", "mlt"},
    {"my", "Burmese", "sit/my", "mya bur"},
    {"nb", "Norwegian Bokmål", "gmq/nb", "nob no nor"},
    {"ne", "Nepali", "inc/ne", "nep"},
    {"nl", "Dutch", "gmw/nl", "nld dut"},
    {"nn", "Norwegian Nynorsk", "gmq/nb", "nno"},
    {"om", "Oromo", "cus/om", "orm"},
    {"pa", "Punjabi", "inc/pa", "pan"},
    {"pl", "Polish", "zlw/pl", "pol"},
    {"pt", "Portuguese", "roa/pt", "por"},
    {"quz", "Quechua", "qu", "qu que"},
    {"ro", "Romanian", "roa/ro", "ron rum mo"},
    {"ru", "Russian", "zle/ru", "rus"},
    {"sd", "Sindhi", "inc/sd", "snd"},
    {"si", "Sinhala", "inc/si", "sin"},
    {"sk", "Slovak", "zlw/sk", "slk slo"},
    {"sl", "Slovenian", "zls/sl", "slv"},
    {"sq", "Albanian", "ine/sq", "sqi alb"},
    {"sr-Cyrl", "Serbian (Cyrillic)", "zls/sr", "sr srp"},
    {"sr-Latn", "Serbian (Latin)", "zls/sr", "sh"},
    {"sv", "Swedish", "gmq/sv", "swe"},
    {"sw", "Swahili", "bnt/sw", "swa"},
    {"ta", "Tamil", "dra/ta", "tam"},
    {"th", "Thai", "tai/th", "tha"},
    {"tk", "Turkmen", "trk/tk", "tuk"},
    {"tn", "Tswana", "bnt/tn", "tsn"},
    {"tr", "Turkish", "trk/tr", "tur"},
    {"tt", "Tatar", "trk/tt", "tat"},
    {"ug", "Uyghur", "trk/ug", "uig"},
    {"uk", "Ukrainian", "zle/uk", "ukr"},
    {"ur", "Urdu", "inc/ur", "urd"},
    {"uz", "Uzbek", "trk/uz", "uzb uz-latn"},
    {"uz-Cyrl", "Uzbek (Cyrillic)", "trk/uz", ""},
    {"vi", "Vietnamese", "aav/vi", "vie"},
    {"zh-Hans", "Chinese (Simplified)", "sit/cmn", "zh zho chi cmn zh-cn zh-sg"},
    {"zh-Hant", "Chinese (Traditional)", "sit/cmn", "zh-tw zh-hk zh-mo"},
};

// Every spelling, lower case, with "-" between parts, to its row.
QHash<QString, const LanguageVoice*> MakeIndex(const QList<LanguageVoice>& languages) {
    // The index stores addresses of elements of `languages`, so that list must not change after
    // this call or the pointers go stale.
    QHash<QString, const LanguageVoice*> index;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const LanguageVoice* language = &languages[i];
        // Codes and names are lower-cased here, but aliases go in exactly as written, so each
        // alias in kRows must already be lower case with '-' between its parts. QHash::insert
        // replaces an existing key, so if two rows shared a spelling, the later row would win.
        index.insert(language->code.toLower(), language);
        index.insert(language->name.toLower(), language);
        // kRows[i] is the row that languages[i] was built from, because TheTable appends exactly
        // one language per row, in order.
        const QString aliases = QString::fromUtf8(kRows[i].aliases);
        for (const QString& alias : aliases.split(u' ', Qt::SkipEmptyParts)) {
            index.insert(alias, language);
        }
    }
    return index;
}

struct Table {
    QList<LanguageVoice> languages;
    QHash<QString, const LanguageVoice*> index;
};

// A function-local static is built on the first call and only once, even when threads race to make
// that call; every later call returns the same table.
const Table& TheTable() {
    static const Table table = [] {
        Table t;
        for (const Row& row : kRows) {
            t.languages.append({QString::fromUtf8(row.code), QString::fromUtf8(row.name),
                                QString::fromUtf8(row.voice)});
        }
        // The index is built only after every language has been appended, so appending can no
        // longer move the elements it points at.
        t.index = MakeIndex(t.languages);
        return t;
    }();
    return table;
}

}  // namespace

const QList<LanguageVoice>& SpokenLanguages() {
    return TheTable().languages;
}

// Returns a copy of the entry, so callers never hold pointers into the table.
std::optional<LanguageVoice> LanguageByCode(const QString& code) {
    const auto& index = TheTable().index;
    // Surrounding spaces, case and '_' are evened out first, so " de_DE" becomes "de-de" before
    // any lookup.
    QString key = code.trimmed().toLower();
    key.replace(u'_', u'-');
    // "sr-latn-rs" → "sr-latn" → "sr": the longest known start wins. A script is never dropped:
    // a voice that reads one script may spell another letter by letter.
    const QStringList parts = key.split(u'-');
    // A second part of exactly four letters is taken as a script. For "sr-latn-rs" the parts are
    // [sr, latn, rs], so the loop tries "sr-latn-rs" and then "sr-latn", but never "sr". For
    // "az-cyrl" it tries only "az-cyrl", misses, and returns nothing. For "en-us" there is no
    // script, so the loop falls back from "en-us" to "en".
    const bool script = parts.size() > 1 && parts[1].size() == 4;
    for (qsizetype n = parts.size(); n >= (script ? 2 : 1); --n) {
        if (const auto it = index.constFind(parts.first(n).join(u'-')); it != index.constEnd()) {
            // The first * gives the stored pointer and the second gives the LanguageVoice it
            // points to, which is returned by value.
            return **it;
        }
    }
    // An empty or blank code splits to a single empty part, which matches no key, so it ends up
    // here.
    return std::nullopt;
}

// Returns the codes in kRows order.
QStringList GuessableCodes() {
    QStringList codes;
    for (const LanguageVoice& language : SpokenLanguages()) {
        codes << language.code;
    }
    return codes;
}

}  // namespace pv
