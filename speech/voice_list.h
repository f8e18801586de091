#pragma once

#include <QObject>
#include <QStringList>

#include "base/report_location.h"
#include "platform/host.h"

namespace pv {

class SettingsStore;
class SpeechEngine;

// "Voice Used": the installed voices in the engine's order, the choice remembered as a position.
class VoiceList : public QObject {
    Q_OBJECT
  public:
    VoiceList(SpeechEngine& engine, SettingsStore& store, Host& host);

    const QStringList& items() const { return items_; }
    int index() const { return index_; }  // -1: no selection
    // The language the selected voice speaks ("en-us", "de"); English when none is selected.
    QString language() const;

    // Fills the list from the engine and restores the stored position. False, after telling the
    // user, when there is no usable engine.
    bool load();
    // The user picked an entry.
    void select(int index);

    // "Refresh List", "Add Voices", "Add Lang".
    void refresh();
    void addVoices();
    void addLanguages();

    static const QString kNoVoicesMessage;
    static const QString kRefreshedMessage;
    static const QString kAddVoicesQuestion;
    static const QString kAddLanguagesQuestion;
    static const QString kVoicesSearchUrl;
    static const QString kLanguagesUrl;

  signals:
    void changed();

  private:
    // A Yes/No question; on Yes the web page opens.
    void askAndOpen(ReportLocation location, const QString& question, const QString& url);

    SpeechEngine& engine_;
    SettingsStore& store_;
    Host& host_;
    QStringList items_;
    QStringList languages_;
    int index_ = -1;
};

}  // namespace pv
