#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "core/host.h"

namespace pv {

class SettingsStore;

// Where the results go and how many there are, as a run keeps them from its start.
struct OutputChoice {
    bool eachDocument = false;  // one MP3 a document
    bool allInOne = false;      // all into Joined.mp3
    bool toFolder = false;      // into the output folder; else beside each document
    QString outputFolder;
};

// "Conversion Options" (each document, or all in one; stored as "Option1"/"Option2") and "Save
// Option" (the output folder in the folder box, or beside each document; "Option3"/"Option4").
// Two exclusive pairs, each choice stored the moment it is made.
class OutputOptions : public QObject {
    Q_OBJECT
  public:
    enum Option { EachDocument = 1, AllInOne = 2, ToFolder = 3, BesideOriginal = 4 };

    OutputOptions(SettingsStore& store, Host& host);

    bool selected(Option option) const { return selected_[option - 1]; }
    OutputChoice choice() const {
        return {selected(EachDocument), selected(AllInOne), selected(ToFolder), outputFolder_};
    }
    QString outputFolder() const { return outputFolder_; }
    // The folder box and its browse button are enabled exactly when ToFolder is selected.
    bool folderBoxEnabled() const { return folderBoxEnabled_; }
    // Documents added with a folder go to their folder's place below the output folder.
    bool keepFolderStructure() const { return keepFolderStructure_; }
    void setKeepFolderStructure(bool on);

    // A click on an option button: it becomes selected and its pair is stored.
    void click(Option option);
    // Setting the button's value from the program: true selects it (running its click
    // behaviour when it was not selected); false clears it alone.
    void setSelected(Option option, bool value);
    // Every edit of the folder box, typed or set.
    void setOutputFolder(const QString& text);
    void updateFolderBoxEnabled();

    // "..." and "?".
    void browseForOutputFolder();
    void showMultitaskingAdvice();

    static QString MultitaskingAdvice();

  signals:
    void changed();

  private:
    static Option partnerOf(Option option);
    void storePair(Option option);

    SettingsStore& store_;
    Host& host_;
    std::array<bool, 4> selected_{};
    QString outputFolder_;
    bool folderBoxEnabled_ = true;
    bool keepFolderStructure_ = false;
};

}  // namespace pv
