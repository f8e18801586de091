#include "text/language_guesser.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

#include <fingerprint.h>

namespace pv {

namespace {

// The library's own limit on the n-grams of one fingerprint.
constexpr int kNgrams = 400;
// How close to the best a score must be to count as a candidate (in percent of the best). The
// library itself uses 3 %; plain Bokmål prose lands 5 % behind Danish, and a hint should still
// be able to name it.
constexpr qint64 kClosePercent = 108;
// More close candidates than this and the text is like none of them.
constexpr int kMostCandidates = 5;

struct FingerprintDone {
    void operator()(void* handle) const { fp_Done(handle); }
};
using FingerprintHandle = std::unique_ptr<void, FingerprintDone>;

// Danish and Bokmål share nearly all their n-grams, and the library's Bokmål fingerprint loses
// to Danish even on plain Bokmål. Their spellings of a few very common words tell them apart.
int CountWords(const QString& text, const QStringList& words) {
    int count = 0;
    const QRegularExpression word(QStringLiteral("\\w+"),
                                  QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = word.globalMatch(text); it.hasNext();) {
        count += words.contains(it.next().captured().toLower()) ? 1 : 0;
    }
    return count;
}

void SettleDanishAndNorwegian(QStringList& candidates, const QByteArray& utf8) {
    const qsizetype danish = candidates.indexOf(QStringLiteral("da"));
    qsizetype norwegian = candidates.indexOf(QStringLiteral("nb"));
    if (norwegian < 0) {
        norwegian = candidates.indexOf(QStringLiteral("nn"));
    }
    if (danish < 0 || norwegian < 0) {
        return;
    }
    const QString text = QString::fromUtf8(utf8);
    const int danishWords =
        CountWords(text, {QStringLiteral("af"), QStringLiteral("efter"), QStringLiteral("hvad"),
                          QStringLiteral("nogle"), QStringLiteral("mellem"), QStringLiteral("lidt"),
                          QStringLiteral("ud"), QStringLiteral("havde"), QStringLiteral("blev"),
                          QStringLiteral("mig"), QStringLiteral("dig"), QStringLiteral("mod")});
    const int norwegianWords =
        CountWords(text, {QStringLiteral("av"), QStringLiteral("etter"), QStringLiteral("hva"),
                          QStringLiteral("noen"), QStringLiteral("mellom"), QStringLiteral("litt"),
                          QStringLiteral("ut"), QStringLiteral("hadde"), QStringLiteral("ble"),
                          QStringLiteral("meg"), QStringLiteral("deg"), QStringLiteral("mot")});
    // Only a clear lead reorders them; a stray quotation should not.
    if (norwegianWords > 2 * danishWords + 2 && danish < norwegian) {
        candidates.move(norwegian, danish);
    } else if (danishWords > 2 * norwegianWords + 2 && norwegian < danish) {
        candidates.move(danish, norwegian);
    }
}

}  // namespace

struct LanguageGuesser::Fingerprint {
    QString code;
    FingerprintHandle handle;
};

QString LanguageGuesser::DefaultFolder() {
    return QStringLiteral(PAGEVOICE_TEXTCAT_DATA);
}

LanguageGuesser::LanguageGuesser(const QStringList& codes, const QString& folder) {
    bool all = !codes.isEmpty();
    for (const QString& code : codes) {
        const QString file = folder + u'/' + code + QStringLiteral(".lm");
        FingerprintHandle handle(fp_Init(code.toUtf8().constData()));
        // The library prints its own complaint about a missing file; look first.
        if (!handle || !QFileInfo(file).isReadable() ||
            fp_Read(handle.get(), QFile::encodeName(file).constData(), kNgrams) == 0) {
            all = false;
            continue;
        }
        fingerprints_.push_back(
            std::make_unique<Fingerprint>(Fingerprint{code, std::move(handle)}));
    }
    ready_ = all;
}

LanguageGuesser::~LanguageGuesser() = default;

QStringList LanguageGuesser::codes() const {
    QStringList codes;
    for (const auto& fingerprint : fingerprints_) {
        codes << fingerprint->code;
    }
    return codes;
}

QStringList LanguageGuesser::guess(const QByteArray& utf8) const {
    if (utf8.size() < kShortestSample || fingerprints_.empty()) {
        return {};
    }
    const std::lock_guard lock(mutex_);
    FingerprintHandle sample(fp_Init(nullptr));
    if (!sample) {
        return {};
    }
    fp_SetProperty(sample.get(), TCPROP_UTF8AWARE, TC_TRUE);
    if (fp_Create(sample.get(), utf8.constData(), static_cast<uint4>(utf8.size()), kNgrams) == 0) {
        return {};
    }
    std::vector<std::pair<qint64, const Fingerprint*>> scores;
    for (const auto& fingerprint : fingerprints_) {
        scores.emplace_back(fp_Compare(fingerprint->handle.get(), sample.get(), INT_MAX),
                            fingerprint.get());
    }
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const qint64 best = scores.front().first;
    QStringList candidates;
    for (const auto& [score, fingerprint] : scores) {
        if (score * 100 > best * kClosePercent) {
            break;
        }
        candidates << fingerprint->code;
    }
    if (candidates.size() > kMostCandidates) {
        return {};
    }
    SettleDanishAndNorwegian(candidates, utf8);
    return candidates;
}

}  // namespace pv
