#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pv {

// A language Pagevoice can both recognise in a text and speak.
struct LanguageVoice {
    QString code;   // the language guesser's code: "de", "sr-Latn", "zh-Hans"
    QString name;   // in English: "German"
    QString voice;  // the eSpeak NG voice identifier that reads it: "gmw/de"
};

// Every language the guesser knows and eSpeak NG has a voice for, by code.
const QList<LanguageVoice>& SpokenLanguages();

// The language of a code as documents and programs write it: the guesser's own codes, tags with
// a region or script ("en-us", "de_DE", "pt-BR", "sr-Latn-RS"), two- and three-letter ISO 639
// codes ("deu", "ger", "nor"), and English names ("German"). Case does not matter. A script
// we have no voice for ("az-Cyrl") is no language we speak.
std::optional<LanguageVoice> LanguageByCode(const QString& code);

// The codes to make the language guesser with.
QStringList GuessableCodes();

}  // namespace pv
