#include "base/progress_model.h"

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

}  // namespace pv
