/*
 * Reads the stored text choices at start-up and writes each choice back as it changes. Each setter
 * does nothing for an unchanged value; otherwise it updates the field, emits changed, then writes
 * the setting as a Procedure step under ChooseTextOptions. load emits changed once, after every
 * field is read.
 */
#include "conversion/text_options.h"

#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace pv {

// Any other word, including a differently cased one, gives nullopt.
std::optional<ScanMode> ScanModeNamed(const QString& word) {
    if (word == u"auto") {
        return ScanMode::PagesWithoutText;
    }
    if (word == u"never") {
        return ScanMode::Never;
    }
    if (word == u"always") {
        return ScanMode::EveryPage;
    }
    return std::nullopt;
}

void TextOptions::load() {
    shaping_.skipPageFurniture = store_.read(keys::kSkipPageFurniture);
    shaping_.skipContents = store_.read(keys::kSkipContents);
    skipFinished_ = store_.read(keys::kSkipFinished);
    evenLoudness_ = store_.read(keys::kEvenLoudness);
    // Any stored value but kScanNever gives PagesWithoutText, so EveryPage never comes from the
    // store.
    scanMode_ = store_.read(keys::kReadScannedPages) == keys::kScanNever
                    ? ScanMode::Never
                    : ScanMode::PagesWithoutText;
    emit changed();
}

// Shared by the four true-or-false setters; the scan mode is not a truth setting and is written
// separately.
void TextOptions::store(const TruthSetting& setting, bool on) {
    Procedure proc(host_, ReportLocation::ChooseTextOptions);
    proc.step([&] { store_.write(setting, on); });
}

void TextOptions::setSkipPageFurniture(bool on) {
    if (on != shaping_.skipPageFurniture) {
        shaping_.skipPageFurniture = on;
        emit changed();
        store(keys::kSkipPageFurniture, on);
    }
}

void TextOptions::setSkipContents(bool on) {
    if (on != shaping_.skipContents) {
        shaping_.skipContents = on;
        emit changed();
        store(keys::kSkipContents, on);
    }
}

void TextOptions::setSkipFinished(bool on) {
    if (on != skipFinished_) {
        skipFinished_ = on;
        emit changed();
        store(keys::kSkipFinished, on);
    }
}

void TextOptions::setEvenLoudness(bool on) {
    if (on != evenLoudness_) {
        evenLoudness_ = on;
        emit changed();
        store(keys::kEvenLoudness, on);
    }
}

void TextOptions::setScanMode(ScanMode mode) {
    if (mode == scanMode_) {
        return;
    }
    scanMode_ = mode;
    emit changed();
    // EveryPage is never written, so the stored choice keeps its earlier value for the next start.
    if (mode != ScanMode::EveryPage) {
        Procedure proc(host_, ReportLocation::ChooseTextOptions);
        proc.step([&] {
            store_.write(keys::kReadScannedPages,
                         mode == ScanMode::Never ? keys::kScanNever : keys::kScanPagesWithoutText);
        });
    }
}

}  // namespace pv
