/*
 * Helpers for tests on scanned books. They find books in the shared corpus and use djvused and
 * djvutxt to strip or read the text layers of pages. They also score recognised text against a
 * reference by looking for the reference's words among the recognised letters.
 */
#include "support/scans.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace pv::test {

QString CorpusBook(const char* name) {
    const QString corpus = SharedCorpus();
    const QString book = corpus + u'/' + QString::fromUtf8(name);
    if (corpus.isEmpty() || !QFile::exists(book)) {
        // ADD_FAILURE does not stop the test, so the path is still returned and the caller carries
        // on with it.
        ADD_FAILURE() << "no corpus book " << name << ": ../shared/corpus is needed";
    }
    return book;
}

void CopyWithoutText(const QString& book, const QString& copy, const QList<int>& stripped) {
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(book, copy)) << book.toStdString();
    // The copy is made owner-writable so that djvused -s can save its changes over it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QStringList commands;
    for (const int page : stripped) {
        commands.append(QStringLiteral("select %1; remove-txt").arg(page));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("djvused"), {QStringLiteral("-e"), commands.join(QStringLiteral("; ")),
                                        QStringLiteral("-s"), copy});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << "djvused failed for " << copy.toStdString();
}

QString TextLayerOf(const QString& book, int page) {
    QProcess p;
    p.start(QStringLiteral("djvutxt"), {QStringLiteral("-page=%1").arg(page), book});
    // A timeout is recorded as a failure, but whatever output has arrived is still returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

// The places of the reference's words in the recognised text's letters; -1 for one not found.
QList<qsizetype> wordPlaces(const QString& reference, const QString& recognised) {
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    static const QRegularExpression notLetter(QStringLiteral("[^\\p{L}]"));
    // Non-letters are removed: recognised "the cat, s at" joins to "thecatsat", where "the", "cat"
    // and "sat" sit at 0, 3 and 6.
    const QString joined = recognised.toLower().remove(notLetter);
    QList<qsizetype> places;
    for (auto it = word.globalMatch(reference.toLower()); it.hasNext();) {
        // indexOf gives only the first occurrence, so a repeated word always reports the same
        // place.
        places.append(joined.indexOf(it.next().captured()));
    }
    return places;
}

}  // namespace

double WordRecall(const QString& reference, const QString& recognised) {
    const QList<qsizetype> places = wordPlaces(reference, recognised);
    const auto found =
        std::count_if(places.begin(), places.end(), [](qsizetype p) { return p >= 0; });
    // A reference with no word of three letters or more gives 0.0 instead of dividing by zero.
    return places.isEmpty() ? 0.0 : static_cast<double>(found) / places.size();
}

QString WordsOnlyIn(const QString& page, const QStringList& others) {
    static const QRegularExpression word(QStringLiteral("\\p{L}{6,}"));
    const QString rest = others.join(u' ').toLower();
    QStringList own;
    for (auto it = word.globalMatch(page.toLower()); it.hasNext();) {
        const QString w = it.next().captured();
        // This is a substring test, so a word counts as shared when it lies inside a longer word
        // of the others.
        if (!rest.contains(w)) {
            own.append(w);
        }
    }
    return own.join(u'\n');
}

qsizetype WordPlace(const QString& reference, const QString& recognised) {
    QList<qsizetype> places = wordPlaces(reference, recognised);
    places.removeIf([](qsizetype p) { return p < 0; });
    if (places.isEmpty()) {
        return -1;
    }
    std::sort(places.begin(), places.end());
    // An even count takes the upper middle: places 4, 9, 20 and 31 give 20.
    return places[places.size() / 2];
}

}  // namespace pv::test
