/*
 * Checks a folder cache that keeps recognised page text as one file per key and also checks the
 * data version that goes into that key. The fixture loads the text layers of five real book pages.
 * Its keyOf helper builds keys that differ only in page number, and entryOf gives the file path of
 * an entry so tests can open, damage or time-stamp it directly. The tests store and find entries,
 * corrupt their files, age them to exercise the size bound, clear the folder, and change
 * Tesseract's language files to see the version text follow.
 */
#include "book/ocr_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "book/ocr_data_version.h"
#include "support/scans.h"
#include "support/scratch.h"

namespace pv {
namespace {

class OcrCacheTest : public test::ScratchTest {
  protected:
    // pages[0] holds book page 3, so key page n is paired with pages[n - 1], which is book page n
    // + 2; there are five texts, indices 0 to 4.
    void SetUp() override {
        ScratchTest::SetUp();
        const QString book = test::CorpusBook("djvulibre-book-en.djvu");
        for (int page = 3; page <= 7; ++page) {
            pages.append(test::TextLayerOf(book, page).toUtf8());
        }
    }
    // Every field but the page is fixed: a 32-character hexadecimal content hash, the languages
    // "eng", the installed eng data version and 300 dpi.
    OcrPageKey keyOf(int page) const {
        return {QStringLiteral("0123456789abcdef0123456789abcdef"), page, QStringLiteral("eng"),
                OcrDataVersion(QStringLiteral("eng")), 300};
    }
    // The entry's full path is the cache's folder plus the name EntryName gives the key, the same
    // file the cache itself reads.
    QString entryOf(const OcrCache& cache, int page) const {
        return cache.folder() + u'/' + OcrCache::EntryName(keyOf(page));
    }
    // Real pages' text, as recognition would have given it.
    QList<QByteArray> pages;
};

// Each part of the key names another entry: a page read one way is never taken for another.
TEST_F(OcrCacheTest, KeepsAPageUnderEveryPartOfItsKey) {
    const OcrCache cache(path(QStringLiteral("cache/pagevoice")));
    const OcrPageKey key = keyOf(1);
    ASSERT_TRUE(cache.store(key, pages[0]));
    EXPECT_EQ(cache.find(key), pages[0]);
    // Each row changes exactly one field of a key, so a miss can only come from that field.
    const struct {
        const char* what;
        void (*change)(OcrPageKey&);
    } others[] = {
        {"document", [](OcrPageKey& k) { k.contentHash.replace(0, 1, u'f'); }},
        {"page", [](OcrPageKey& k) { k.page = 2; }},
        {"languages", [](OcrPageKey& k) { k.languages = QStringLiteral("rus+eng"); }},
        {"data", [](OcrPageKey& k) { k.dataVersion += QStringLiteral(" newer"); }},
        {"resolution", [](OcrPageKey& k) { k.dpi = 200; }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        // A fresh copy for each row keeps the changes from adding up; the hash row turns a leading
        // '0' into 'f', so it always differs.
        OcrPageKey changed = key;
        other.change(changed);
        EXPECT_NE(OcrCache::EntryName(changed), OcrCache::EntryName(key));
        EXPECT_FALSE(cache.find(changed).has_value());
    }
    // The five misses left the stored entry in place.
    EXPECT_EQ(cache.find(key), pages[0]);
}

// Whatever became of an entry's bytes, it is removed and reported missing, and a page stored
// again is sound.
TEST_F(OcrCacheTest, ADamagedEntryIsNeverTrusted) {
    const OcrCache cache(path(QStringLiteral("cache/pagevoice")));
    const struct {
        const char* what;
        // Each damage gets the sound entry's bytes and the whole, valid entry of another key.
        QByteArray (*damage)(const QByteArray& entry, const QByteArray& otherPage);
    } damages[] = {
        {"cut short", [](const QByteArray& e, const QByteArray&) { return e.left(e.size() - 9); }},
        {"cut in its header", [](const QByteArray& e, const QByteArray&) { return e.left(20); }},
        {"empty", [](const QByteArray&, const QByteArray&) { return QByteArray(); }},
        {"a byte changed",
         [](const QByteArray& e, const QByteArray&) {
             QByteArray d = e;
             // XOR with 0x20 flips one bit of the fifth byte from the end, so the size stays the
             // same and only a check of the contents can notice it.
             d[d.size() - 5] = static_cast<char>(d[d.size() - 5] ^ 0x20);
             return d;
         }},
        {"bytes added", [](const QByteArray& e, const QByteArray&) { return e + "more"; }},
        {"another page's", [](const QByteArray&, const QByteArray& other) { return other; }},
    };
    // Page 2 is stored once, outside the loop; its bytes are a well-formed entry stored under
    // another key's name in the "another page's" case.
    ASSERT_TRUE(cache.store(keyOf(2), pages[1]));
    QFile otherFile(entryOf(cache, 2));
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherEntry = otherFile.readAll();
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Stored again each round, because the previous round's failed find removed the file.
        ASSERT_TRUE(cache.store(keyOf(1), pages[0]));
        const QString entry = entryOf(cache, 1);
        const QByteArray sound = readFile(entry);
        // writeFile takes a path relative to the scratch root, so the root and its slash are cut
        // off: "<root>/cache/..." becomes "cache/...".
        writeFile(entry.mid(root().size() + 1), damage.damage(sound, otherEntry));
        EXPECT_FALSE(cache.find(keyOf(1)).has_value());
        EXPECT_FALSE(QFile::exists(entry));
    }
    // After six damaged copies, storing page 1 again gives a sound entry, and page 2 was never
    // disturbed.
    ASSERT_TRUE(cache.store(keyOf(1), pages[0]));
    EXPECT_EQ(cache.find(keyOf(1)), pages[0]);
    EXPECT_EQ(cache.find(keyOf(2)), pages[1]);
    // Nothing but the entries is left behind by writing them.
    EXPECT_EQ(QDir(cache.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Over its bound, the entries used longest ago go first; a page found counts as used.
TEST_F(OcrCacheTest, TheBoundDropsTheEntriesUsedLongestAgo) {
    const QString folder = path(QStringLiteral("cache/pagevoice"));
    // Built with no size bound, this cache only fills the folder; the bounded cache below shares
    // it.
    const OcrCache unbounded(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<qint64> sizes;
    for (int page = 1; page <= 5; ++page) {
        // The modification times are set from one "now": page p is 6 - p hours old, so page 1 is
        // five hours old and page 5 one hour old.
        ASSERT_TRUE(unbounded.store(keyOf(page), pages[page - 1]));
        QFile entry(entryOf(unbounded, page));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        // The sizes are read from the written files so the bound below can match real entries
        // exactly.
        sizes.append(entry.size());
        // Page 1 stored longest ago, page 5 just now.
        ASSERT_TRUE(
            entry.setFileTime(now.addSecs(-3600 * (6 - page)), QFileDevice::FileModificationTime));
    }
    // Room for pages 1, 4 and 5 exactly.
    const OcrCache cache(folder, sizes[0] + sizes[3] + sizes[4]);
    // Finding page 1 counts as a use, so it is no longer the oldest. Pages 2 and 3 become the two
    // used longest ago, and the bound, sizes 1 + 4 + 5, holds only 1, 4 and 5, so trim drops 2 and
    // 3.
    ASSERT_TRUE(cache.find(keyOf(1)).has_value());
    cache.trim();
    const bool kept[] = {true, false, false, true, true};
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(QFile::exists(entryOf(cache, page)), kept[page - 1]);
    }
    // A surviving entry still reads back after the trim.
    EXPECT_EQ(cache.find(keyOf(5)), pages[4]);
}

// The folder is the user's cache folder by the XDG rules, and clearing it leaves no page.
TEST_F(OcrCacheTest, LivesInTheUserCacheFolderAndClears) {
    // An absolute XDG_CACHE_HOME is used with /pagevoice added; a relative, empty or unset one
    // falls back to .cache under the scratch home.
    const struct {
        const char* xdg;  // nullptr: unset
        QString folder;
    } cases[] = {
        {"/somewhere/cache", QStringLiteral("/somewhere/cache/pagevoice")},
        {"relative/cache", path(QStringLiteral("home/.cache/pagevoice"))},
        {"", path(QStringLiteral("home/.cache/pagevoice"))},
        {nullptr, path(QStringLiteral("home/.cache/pagevoice"))},
    };
    // Saved so the scratch value can be put back before the cache below is built.
    const QByteArray scratchCache = qgetenv("XDG_CACHE_HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "unset");
        if (c.xdg != nullptr) {
            qputenv("XDG_CACHE_HOME", c.xdg);
        } else {
            qunsetenv("XDG_CACHE_HOME");
        }
        EXPECT_EQ(OcrCache::UserCacheFolder(), c.folder);
    }
    qputenv("XDG_CACHE_HOME", scratchCache);
    const OcrCache cache(OcrCache::UserCacheFolder());
    // The entries live in an ocr folder inside the folder the cache was given.
    EXPECT_EQ(cache.folder(), path(QStringLiteral("cache/pagevoice/ocr")));
    // An empty string from clear means success, even when there was nothing to remove.
    EXPECT_EQ(cache.clear(), QString());  // nothing there yet
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(cache.store(keyOf(page), pages[page - 1]));
    }
    EXPECT_EQ(cache.clear(), QString());
    // Clearing removes the folder itself, not only the files in it.
    EXPECT_FALSE(QFileInfo::exists(cache.folder()));
    EXPECT_FALSE(cache.find(keyOf(1)).has_value());
}

// The data's version follows the language files Tesseract would load: another file, a changed
// one or another language is another version.
TEST_F(OcrCacheTest, TheDataVersionFollowsTheLanguageFiles) {
    const QString installed = OcrDataVersion(QStringLiteral("eng"));
    EXPECT_TRUE(installed.startsWith(QStringLiteral("tesseract 5."))) << installed.toStdString();
    EXPECT_FALSE(installed.contains(QStringLiteral("missing"))) << installed.toStdString();
    EXPECT_NE(OcrDataVersion(QStringLiteral("deu")), installed);
    // A language with no data file is named as missing at the end of the version text.
    EXPECT_TRUE(OcrDataVersion(QStringLiteral("eng+xyz")).endsWith(QStringLiteral("xyz missing")));

    const QString data = makeFolder(QStringLiteral("tessdata"));
    // The installed eng file's path is read from the version text: the part after its first
    // newline, up to the first space.
    const QString eng = installed.section(u'\n', 1).section(u' ', 0, 0);
    ASSERT_TRUE(QFile::copy(eng, data + QStringLiteral("/eng.traineddata")));
    // Tesseract's own variable, put back however the test ends.
    struct Prefix {
        // Whether the variable was set, and its value, are captured when the guard is built; the
        // destructor restores the variable or unsets it, even if an assertion ends the test early.
        const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
        const QByteArray before = qgetenv("TESSDATA_PREFIX");
        ~Prefix() {
            if (wasSet) {
                qputenv("TESSDATA_PREFIX", before);
            } else {
                qunsetenv("TESSDATA_PREFIX");
            }
        }
    } const prefix;
    qputenv("TESSDATA_PREFIX", data.toUtf8());
    const QString copied = OcrDataVersion(QStringLiteral("eng"));
    QFile file(data + QStringLiteral("/eng.traineddata"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The copy's bytes stay the same and only its modification time moves back a day; the version
    // must still change.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                 QFileDevice::FileModificationTime));
    file.close();
    const QString touched = OcrDataVersion(QStringLiteral("eng"));
    // The copied file, with the same bytes in another folder, already gives another version than
    // the installed one.
    EXPECT_NE(copied, installed);
    EXPECT_NE(touched, copied);
}

}  // namespace
}  // namespace pv
