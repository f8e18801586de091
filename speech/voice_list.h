#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

#include "core/host.h"
#include "core/report_location.h"
#include "speech/speech_engine.h"
#include "speech/voice_selection.h"

namespace pv {

class SettingsStore;

// "Voice Used": "Automatic (the language of each document)", then the installed voices of every
// engine. The choice is stored by engine and name. Beside it, the two voices Automatic falls back
// on: the fallback voice and the preferred English voice.
class VoiceList : public QObject {
    Q_OBJECT
  public:
    VoiceList(SpeechEngine& engine, SettingsStore& store, Host& host);

    const QStringList& items() const { return items_; }
    int index() const { return index_; }  // -1: no selection; 0: Automatic
    bool automatic() const { return index_ == 0; }
    // The installed voices, without the Automatic entry: items()[i + 1] is voices()[i].
    const QList<VoiceInfo>& voices() const { return voices_; }
    // The hand-picked voice; nothing under Automatic.
    std::optional<VoiceInfo> picked() const { return selection().picked(); }
    // The language the picked voice speaks ("en-us", "de"); English under Automatic.
    QString language() const { return selection().language(); }
    // The voice for a document whose language is `code` ("de"; "" when not recognised).
    DocumentVoice forDocument(const QString& code) const { return selection().forDocument(code); }
    // A language every document is taken to be in, for this session only; "" to find each one's.
    void forceLanguage(const QString& code) { forcedLanguage_ = code; }
    const QString& forcedLanguage() const { return forcedLanguage_; }
    // What of the choice changes the audio, for the record of how a result was made.
    QString settingsText() const { return selection().settingsText(); }
    // The choices as they stand now, for a run to keep.
    VoiceSelection selection() const {
        return {voices_, english_, index_, fallback_, preferredEnglish_, forcedLanguage_};
    }

    // The fallback voice: any installed voice. The preferred English voice: one of
    // englishVoices(). Positions in those lists.
    int fallbackIndex() const { return fallback_; }
    const QList<VoiceInfo>& englishVoices() const { return english_; }
    int preferredEnglishIndex() const { return preferredEnglish_; }

    // Fills the lists from the engine and restores the stored choices. False, after telling the
    // user, when there is no usable engine.
    bool load();
    // The user picked an entry.
    void select(int index);
    void selectFallback(int index);
    void selectPreferredEnglish(int index);
    // The entry a command line names: "auto", a position in items(), a shown name or a stored
    // key ("espeak-ng:gmw/de"); -1 when none matches.
    int find(const QString& wanted) const;

    // "Refresh List", "Add Voices", "Add Lang".
    void refresh();
    void addVoices();
    void addLanguages();

    static const QString kAutomaticItem;
    static const QString kNoVoicesMessage;
    static const QString kRefreshedMessage;
    static const QString kAddVoicesQuestion;
    static const QString kAddLanguagesQuestion;
    static const QString kVoicesSearchUrl;
    static const QString kLanguagesUrl;
    static const QString kVoiceGoneMessage;

  signals:
    void changed();

  private:
    // A Yes/No question; on Yes the web page opens.
    void askAndOpen(ReportLocation location, const QString& question, const QString& url);
    int positionOf(const VoiceKey& key) const;  // in voices(); -1 when not installed
    void restoreChoice();
    static QList<VoiceInfo> SortedByName(QList<VoiceInfo> voices);
    void keepOldPositionInStep();
    const VoiceInfo& englishDefault() const;

    SpeechEngine& engine_;
    SettingsStore& store_;
    Host& host_;
    QStringList items_;
    QList<VoiceInfo> voices_;      // by name, as listed
    QList<VoiceInfo> enumerated_;  // in the engines' order, which older settings count in
    QList<VoiceInfo> english_;
    int index_ = -1;
    int fallback_ = -1;          // in voices_
    int preferredEnglish_ = -1;  // in english_
    QString forcedLanguage_;
};

}  // namespace pv
