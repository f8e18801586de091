/*
 * Setters for the bar's text, value and share. Each stores the new value and emits its signal only
 * when it differs, so listeners never get repeats.
 */
#include "base/progress_model.h"

#include <algorithm>

namespace pv {

void ProgressModel::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        emit textChanged(text_);
    }
}

void ProgressModel::setValue(double value) {
    if (value != value_) {
        value_ = value;
        emit valueChanged(value_);
    }
}

void ProgressModel::setShare(double share) {
    // The share is clamped before the comparison, so 1.4 is stored as 1 and a second 1.4 emits
    // nothing.
    share = std::clamp(share, 0.0, 1.0);
    if (share != share_) {
        share_ = share;
        emit shareChanged(share_);
    }
}

}  // namespace pv
