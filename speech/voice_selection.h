#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "speech/speech_engine.h"

namespace pv {

// The voice a document is spoken with, and why.
struct DocumentVoice {
    VoiceInfo voice;
    QString language;       // what the text is made ready for: "de", "en-us"
    QString code;           // the document's language, "de"; "" when not recognised
    QString languageName;   // the document's language, "German"; "" when not recognised
    bool fallback = false;  // spoken by the fallback voice: no voice of its language
    // "German, eSpeak NG German"; "language not recognised, eSpeak NG English (the fallback
    // voice)"; a voice picked by hand for a document of no known language: its name alone.
    QString description() const;
};

// The voice choices as they stand, as a value: a run takes one when it starts and keeps it, so
// what the window changes meanwhile is for the next run.
struct VoiceSelection {
    QList<VoiceInfo> voices;    // the installed voices, by name
    QList<VoiceInfo> english;   // those of them that speak English
    int index = -1;             // -1: no selection; 0: Automatic; else voices[index - 1]
    int fallback = -1;          // in voices
    int preferredEnglish = -1;  // in english
    QString forcedLanguage;     // "" to find each document's

    // The hand-picked voice; nothing under Automatic.
    std::optional<VoiceInfo> picked() const;
    // The language the picked voice speaks ("en-us", "de"); English under Automatic.
    QString language() const;
    // The voice for a document whose language is `code` ("de"; "" when not recognised).
    DocumentVoice forDocument(const QString& code) const;
    // What of the choice changes the audio, for the record of how a result was made.
    QString settingsText() const;
    int positionOf(const VoiceKey& key) const;  // in voices; -1 when not installed
};

}  // namespace pv
