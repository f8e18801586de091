/*
 * Keeps the list's entries and its 1-based selection, and signals each change. Positions outside
 * the list are ignored, or read as no entry or no selection.
 */
#include "sources/document_list.h"

namespace pv {

void DocumentList::add(const QString& path) {
    entries_.append(path);
    emit changed();
}

QString DocumentList::textAt(int position) const {
    // Position 0, or one past the end, gives an empty text.
    return position >= 1 && position <= count() ? entries_[position - 1] : QString();
}

bool DocumentList::contains(const QString& text) const {
    return entries_.contains(text, Qt::CaseSensitive);
}

void DocumentList::select(int position) {
    // A position outside the list clears the selection; choosing the selection already held emits
    // nothing.
    const int wanted = position >= 1 && position <= count() ? position : 0;
    if (wanted != selected_) {
        selected_ = wanted;
        emit selectionChanged(selected_);
    }
}

void DocumentList::removeAt(int position) {
    if (position < 1 || position > count()) {
        return;
    }
    entries_.removeAt(position - 1);
    // Removing the selected entry clears the selection, and removing one above it shifts it down:
    // selected 4, remove 2, selected 3.
    if (selected_ == position) {
        selected_ = 0;
    } else if (selected_ > position) {
        --selected_;
    }
    emit changed();
    emit selectionChanged(selected_);
}

void DocumentList::clear() {
    entries_.clear();
    selected_ = 0;
    emit changed();
    emit selectionChanged(selected_);
}

void DocumentList::setTextAt(int position, const QString& text) {
    if (position >= 1 && position <= count()) {
        entries_[position - 1] = text;
        emit changed();
    }
}

}  // namespace pv
