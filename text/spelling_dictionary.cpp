/*
 * Finds an installed hunspell dictionary for a language and checks words against it. ForLanguage
 * tries each folder in order and, within it, each candidate name best first. It returns the first
 * pair of readable .aff and .dic files whose encoding is UTF-8 or ISO 8859-1. That encoding fixes
 * how every later word is converted. knows and knowsAsItsOwn both reach the private knows, which
 * tries the word as given and then capitalised, and rejects compounds only for knowsAsItsOwn.
 */
#include "text/spelling_dictionary.h"

#include <QDir>
#include <QFileInfo>
#include <hunspell/hunspell.hxx>

namespace pv {

namespace {
// Hunspell's SPELL_COMPOUND: the word was accepted as a compound of others.
constexpr int kCompoundInfo = 1 << 0;
}  // namespace

namespace {

// The region whose dictionary stands for a language when several are installed.
QString mainRegion(const QString& language) {
    static const QHash<QString, QString> regions = {
        {QStringLiteral("en"), QStringLiteral("US")}, {QStringLiteral("de"), QStringLiteral("DE")},
        {QStringLiteral("fr"), QStringLiteral("FR")}, {QStringLiteral("es"), QStringLiteral("ES")},
        {QStringLiteral("it"), QStringLiteral("IT")}, {QStringLiteral("pt"), QStringLiteral("PT")},
        {QStringLiteral("ru"), QStringLiteral("RU")}, {QStringLiteral("nl"), QStringLiteral("NL")},
        {QStringLiteral("sv"), QStringLiteral("SE")}, {QStringLiteral("da"), QStringLiteral("DK")},
        {QStringLiteral("uk"), QStringLiteral("UA")}, {QStringLiteral("pl"), QStringLiteral("PL")},
        {QStringLiteral("cs"), QStringLiteral("CZ")}, {QStringLiteral("el"), QStringLiteral("GR")},
    };
    // A language not in the table takes its own code in capitals: "fi" gives "fi_FI".
    return regions.value(language, language.toUpper());
}

// Dictionary names to try, best first: the exact one asked for, the language's main region, the
// bare language, then any region of it.
QStringList candidates(const QString& language, const QString& folder) {
    // "pt-BR" gives code "pt_BR" and base "pt". The names are then "pt_BR", "pt_PT", "pt", and
    // then each "pt_*.dic" in the folder in name order.
    QString code = language;
    code.replace(u'-', u'_');
    const QString base = code.section(u'_', 0, 0).toLower();
    // An empty language has no candidates, so ForLanguage returns null.
    if (base.isEmpty()) {
        return {};
    }
    QStringList names;
    if (code.contains(u'_')) {
        names << base + u'_' + code.section(u'_', 1).toUpper();
    }
    names << base + u'_' + mainRegion(base) << base;
    const QStringList others =
        QDir(folder).entryList({base + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
    for (const QString& other : others) {
        // chopped(4) removes ".dic".
        names << other.chopped(4);
    }
    return names;
}

}  // namespace

QStringList SpellingDictionary::DefaultFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

std::unique_ptr<SpellingDictionary> SpellingDictionary::ForLanguage(const QString& language,
                                                                    const QStringList& folders) {
    for (const QString& folder : folders) {
        for (const QString& name : candidates(language, folder)) {
            const QString dic = folder + u'/' + name + QStringLiteral(".dic");
            const QString aff = folder + u'/' + name + QStringLiteral(".aff");
            // Both files are needed; a name lacking either one is passed over.
            if (!QFileInfo(dic).isReadable() || !QFileInfo(aff).isReadable()) {
                continue;
            }
            // encodeName turns the paths into the file system's encoding for the C strings
            // Hunspell takes.
            auto speller = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                      QFile::encodeName(dic).constData());
            const QString encoding = QString::fromStdString(speller->get_dict_encoding()).toUpper();
            const bool utf8 = encoding == QStringLiteral("UTF-8");
            const bool latin1 =
                encoding == QStringLiteral("ISO8859-1") || encoding == QStringLiteral("ISO-8859-1");
            // A dictionary in another encoding is destroyed with its unique_ptr when the loop
            // continues.
            if (!utf8 && !latin1) {
                continue;  // an older 8-bit dictionary of a code page Qt does not convert
            }
            // The constructor is private, so make_unique cannot reach it.
            return std::unique_ptr<SpellingDictionary>(
                new SpellingDictionary(std::move(speller), dic, latin1));
        }
    }
    return nullptr;
}

SpellingDictionary::SpellingDictionary(std::unique_ptr<Hunspell> speller, QString file, bool latin1)
    : speller_(std::move(speller)), file_(std::move(file)), latin1_(latin1) {}

SpellingDictionary::~SpellingDictionary() = default;

bool SpellingDictionary::knows(const QString& word) const {
    return knows(word, true);
}

bool SpellingDictionary::knowsAsItsOwn(const QString& word) const {
    return knows(word, false);
}

bool SpellingDictionary::knows(const QString& word, bool compounds) const {
    // An empty word is never known; this also keeps capitalised[0] in range below.
    if (word.isEmpty()) {
        return false;
    }
    const auto check = [this, compounds](const QString& w) {
        const QByteArray bytes = latin1_ ? w.toLatin1() : w.toUtf8();
        int info = 0;
        // When compounds are refused, a word hunspell accepts only as a compound fails.
        return speller_->spell(bytes.toStdString(), &info) &&
               (compounds || (info & kCompoundInfo) == 0);
    };
    if (check(word)) {
        return true;
    }
    // "APPLE" and "apple" are retried as "Apple". "Apple" is unchanged, so it is not checked a
    // second time.
    QString capitalised = word.toLower();
    capitalised[0] = capitalised[0].toUpper();
    return capitalised != word && check(capitalised);
}

}  // namespace pv
