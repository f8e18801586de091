/*
 * Checks that each document is read by a voice chosen from its language, using three short books
 * that tell the same story in German, Russian and French. Each test adds documents, runs a
 * conversion into the out folder and then reads the run's last message, the MP3's language tag and
 * the decoded length. A forced language or a chosen voice overrides the detected one, and
 * audioHash compares results by their audio alone, so a different tag from another run does not
 * count as a different result.
 */
#include <QCryptographicHash>
#include <QFile>

#include "audio/audio_tags.h"
#include "conversion/conversion_run.h"
#include "core/page_ranges.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/audio.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// Two pages of ordinary prose in each language: enough text to tell the language by.
const QStringList kGerman{
    QStringLiteral("Der Leuchtturmwärter stieg jeden Abend die lange Treppe hinauf.\n"
                   "Oben zündete er die Lampe an und sah über das dunkle Meer.\n"
                   "Die Schiffe fuhren weit draußen vorbei, und niemand wusste, dass er "
                   "dort wachte.\nIm Winter war der Wind so kalt, dass ihm die Hände "
                   "froren."),
    QStringLiteral("Seine Tochter brachte ihm jeden Morgen Brot und heißen Kaffee.\n"
                   "Sie erzählte ihm von der Stadt, von den Menschen und von den Büchern, "
                   "die sie gelesen hatte.\nEr hörte ihr gern zu, auch wenn er selbst nur "
                   "wenig sprach.")};
// The same story as kGerman in Russian, so the documents differ in language rather than in
// content; the title-page test uses it as the book behind a page too short to tell.
const QStringList kRussian{
    QStringLiteral("Смотритель маяка каждый вечер поднимался по длинной лестнице.\n"
                   "Наверху он зажигал лампу и смотрел на тёмное море.\n"
                   "Корабли проходили далеко от берега, и никто не знал, что он там "
                   "сторожит.\nЗимой ветер был такой холодный, что у него мёрзли руки."),
    QStringLiteral("Его дочь каждое утро приносила ему хлеб и горячий чай.\n"
                   "Она рассказывала ему о городе, о людях и о книгах, которые она "
                   "прочитала.\nОн любил её слушать, хотя сам говорил очень мало.")};
// The French version, expected to be tagged fra.
const QStringList kFrench{
    QStringLiteral("Le gardien du phare montait chaque soir le long escalier.\n"
                   "En haut, il allumait la lampe et regardait la mer sombre.\n"
                   "Les navires passaient loin de la côte, et personne ne savait qu'il "
                   "veillait là.\nEn hiver, le vent était si froid que ses mains gelaient."),
    QStringLiteral("Sa fille lui apportait chaque matin du pain et du café chaud.\n"
                   "Elle lui parlait de la ville, des gens et des livres qu'elle avait "
                   "lus.\nIl aimait l'écouter, même s'il parlait lui-même très peu.")};

class VoicePerDocumentTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        // The slash is added here; tests build result paths as outFolder plus '/' and a name.
        session->output.setOutputFolder(outFolder + u'/');
    }
    // Each run is a new ConversionRun over the session's current documents and choices.
    RunOutcome run() { return session->newConversionRun().start(); }
    // The voice item with the given key, for voices.select.
    int itemOf(const char* key) const { return session->voices.find(QString::fromLatin1(key)); }
    // The MPEG audio after the tag (the tag names the track's place in the list).
    static QByteArray audioHash(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        // An ID3v2 tag size is a syncsafe number, 7 bits per byte, in bytes 6 to 9 after the
        // 10-byte header: for example 00 00 02 01 gives 2×128 + 1 = 257, so 267 bytes are removed;
        // a file with no tag is hashed whole.
        if (bytes.startsWith("ID3") && bytes.size() > 10) {
            qsizetype size = 10;
            for (int i = 6; i < 10; ++i) {
                size += qsizetype{static_cast<unsigned char>(bytes[i]) & 0x7f} << (7 * (9 - i));
            }
            bytes.remove(0, size);
        }
        // SHA-256 of the audio alone, so a track number that differs between runs does not change
        // the hash.
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    QString outFolder;
};

TEST_F(VoicePerDocumentTest, EachDocumentIsReadByTheVoiceOfItsLanguage) {
    ASSERT_TRUE(session->voices.automatic()) << "the default";
    session->documents.add(makeDocument(QStringLiteral("leuchtturm.djvu"), kGerman));
    session->documents.add(makeDocument(QStringLiteral("mayak.djvu"), kRussian));
    session->documents.add(makeDocument(QStringLiteral("phare.djvu"), kFrench));
    // "Xq 42." is too short to tell a language, so it takes the fallback voice and gets no
    // language tag.
    session->documents.add(makeDocument(QStringLiteral("short.djvu"), {QStringLiteral("Xq 42.")}));
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const struct {
        const char* result;
        const char* spokenAs;
        QStringList tag;
    } cases[] = {
        {"leuchtturm.mp3", "German, eSpeak NG German", {"deu"}},
        {"mayak.mp3", "Russian, eSpeak NG Russian", {"rus"}},
        {"phare.mp3", "French, eSpeak NG French (France)", {"fra"}},
        {"short.mp3",
         "language not recognised, eSpeak NG English (Great Britain) (the fallback voice)",
         {}},
    };
    // A single message for the whole run, naming every result.
    ASSERT_EQ(host.messages.size(), 1);
    for (const auto& c : cases) {
        const QString result = outFolder + u'/' + QLatin1String(c.result);
        // Each result is named as its path, " — ", the language and voice, then ", no chapters",
        // since none of these books has an outline.
        EXPECT_TRUE(host.messages[0].contains(result + QString::fromUtf8(" — ") +
                                              QString::fromUtf8(c.spokenAs) +
                                              QStringLiteral(", no chapters")))
            << c.result << "\n"
            << host.messages[0].toStdString();
        // Languages are tagged with three-letter codes; the fallback result has none.
        EXPECT_EQ(ReadAudioTags(result).languages, c.tag) << c.result;
    }

    // Read by the English voice the Russian page is spelled letter by letter, and lasts far
    // longer.
    const double russian = test::DecodeMp3(outFolder + "/mayak.mp3").seconds();
    session->documents.clear();
    session->documents.add(path("mayak.djvu"));
    // The same Russian document is read again by the English voice alone, so the length can be
    // compared with the Russian reading.
    session->voices.select(itemOf("espeak-ng:gmw/en"));
    ASSERT_TRUE(run().complete());
    EXPECT_GT(test::DecodeMp3(outFolder + "/mayak.mp3").seconds(), 1.5 * russian);
}

TEST_F(VoicePerDocumentTest, APageTooShortToTellIsReadInItsBooksLanguage) {
    // The title page alone says nothing; the book does.
    session->documents.add(makeDocument(QStringLiteral("mayak.djvu"),
                                        QStringList{QStringLiteral("Маяк 1912")} + kRussian));
    // Only page 1, "Маяк 1912", is read, so the language must come from the book as a whole.
    session->pages = PageRanges::Parse(QStringLiteral("1")).value();
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("Russian, eSpeak NG Russian")))
        << host.messages[0].toStdString();
}

TEST_F(VoicePerDocumentTest, AForcedLanguageAndJoinedDocumentsEachWithTheirVoice) {
    session->documents.add(makeDocument(QStringLiteral("leuchtturm.djvu"), kGerman));
    session->documents.add(makeDocument(QStringLiteral("mayak.djvu"), kRussian));
    session->output.click(OutputOptions::AllInOne);
    RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const QString joined = outFolder + "/Joined.mp3";
    // A joined result lists each document's language and voice in list order, separated by "; ".
    EXPECT_TRUE(host.messages.last().contains(
        joined + QString::fromUtf8(" — German, eSpeak NG German; Russian, eSpeak NG Russian")))
        << host.messages.last().toStdString();
    EXPECT_EQ(ReadAudioTags(joined).languages, (QStringList{"deu", "rus"}));
    const double bothVoices = test::DecodeMp3(joined).seconds();

    // Both taken to be German: the Russian text in German sounds, a different stream.
    session->voices.forceLanguage(QStringLiteral("de"));
    r = run();
    ASSERT_TRUE(r.complete());
    EXPECT_TRUE(
        host.messages.last().contains(joined + QString::fromUtf8(" — German, eSpeak NG German, ")))
        << host.messages.last().toStdString();
    EXPECT_EQ(ReadAudioTags(joined).languages, QStringList{"deu"});
    EXPECT_NE(test::DecodeMp3(joined).seconds(), bothVoices);
}

TEST_F(VoicePerDocumentTest, TheSameDocumentGivesTheSameMp3AtEveryRunWithEveryEngine) {
    const QString book = makeDocument(QStringLiteral("book.djvu"), kGerman);
    const QString other = makeDocument(QStringLiteral("other.djvu"), kFrench);
    const QString result = outFolder + "/book.mp3";
    // The German eSpeak NG voice first, then every voice of another engine that the session lists.
    QStringList engines{QStringLiteral("espeak-ng:gmw/de")};
    for (const VoiceInfo& voice : session->voices.voices()) {
        if (voice.engine != VoiceKey::kEspeak) {
            engines.append(voice.key().text());
        }
    }
    for (const QString& key : engines) {
        session->voices.select(session->voices.find(key));
        QList<QByteArray> hashes;
        for (int i = 0; i < 3; ++i) {
            session->documents.clear();
            session->documents.add(book);
            // Other work in between, as a long session does.
            if (i == 1) {
                session->documents.add(other);
            }
            ASSERT_TRUE(run().complete()) << key.toStdString();
            hashes.append(audioHash(result));
        }
        // Each later run is compared with the first, so the audio must be the same across runs and
        // across the work done in between.
        EXPECT_EQ(hashes[1], hashes[0]) << key.toStdString();
        EXPECT_EQ(hashes[2], hashes[0]) << key.toStdString();
    }
}

}  // namespace
}  // namespace pv
