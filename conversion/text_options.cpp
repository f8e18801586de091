#include "conversion/text_options.h"

#include "base/procedure.h"
#include "base/settings_keys.h"
#include "base/settings_store.h"
#include "base/value_text.h"

namespace pv {

namespace {
bool readTruthOr(const SettingsStore& store, const char* key, bool fallback) {
    // A damaged value counts as unset: this choice is new, and no report of it is owed.
    try {
        return store.readTruth(key, fallback);
    } catch (const AppError&) {
        return fallback;
    }
}
}  // namespace

void TextOptions::load() {
    shaping_.skipPageFurniture =
        readTruthOr(store_, keys::kSkipPageFurniture, keys::kSkipPageFurnitureDefault);
    shaping_.skipContents = readTruthOr(store_, keys::kSkipContents, keys::kSkipContentsDefault);
    skipFinished_ = readTruthOr(store_, keys::kSkipFinished, keys::kSkipFinishedDefault);
    emit changed();
}

void TextOptions::store(const char* key, bool on) {
    Procedure proc(host_, ReportLocation::ChooseTextOptions);
    proc.step([&] { store_.writeTruth(key, on); });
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

}  // namespace pv
