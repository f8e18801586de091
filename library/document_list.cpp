/*
 * Keeps two parallel lists, paths and per-entry ids, so position p is entries_[p-1] and ids_[p-1].
 * It also keeps path-keyed records of recognition and scan folders, which outlive a removed entry
 * only while another entry has the same path. Every change emits changed, and removals and clears
 * also emit selectionChanged.
 */
#include "library/document_list.h"

#include "core/file_utils.h"

namespace pv {

void DocumentList::add(const QString& path) {
    entries_.append(path);
    // Ids start at 1 and only grow, so 0 never names an entry and a removed entry's id is never
    // given again.
    ids_.append(nextId_++);
    emit changed();
}

// insert replaces, so for a path added twice the latest folder wins.
void DocumentList::add(const QString& path, const QString& folder) {
    // Found again under another folder: the newest scan tells where it belongs.
    foundUnder_.insert(path, folder);
    add(path);
}

QString DocumentList::textAt(int position) const {
    return position >= 1 && position <= count() ? entries_[position - 1] : QString();
}

bool DocumentList::contains(const QString& text) const {
    return ListContainsText(entries_, text);
}

DocumentList::EntryId DocumentList::idAt(int position) const {
    return position >= 1 && position <= count() ? ids_[position - 1] : 0;
}

int DocumentList::positionOf(EntryId id) const {
    // indexOf gives -1 for a removed id, which becomes position 0; id 0 is never searched for.
    const qsizetype index = id == 0 ? -1 : ids_.indexOf(id);
    return static_cast<int>(index) + 1;
}

void DocumentList::select(int position) {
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
    const QString path = entries_.takeAt(position - 1);
    ids_.removeAt(position - 1);
    // The path's recognition mark and scan folder go only with its last entry.
    if (!entries_.contains(path)) {
        recognised_.remove(path);
        foundUnder_.remove(path);
    }
    // Keeps the same entry selected: with position 5 selected, removing position 3 makes it 4;
    // removing the selected entry leaves none.
    if (selected_ == position) {
        selected_ = 0;
    } else if (selected_ > position) {
        --selected_;
    }
    emit changed();
    emit selectionChanged(selected_);
}

void DocumentList::markReadByRecognition(const QString& path) {
    if (!recognised_.contains(path)) {
        recognised_.insert(path);
        emit changed();
    }
}

void DocumentList::clear() {
    entries_.clear();
    recognised_.clear();
    foundUnder_.clear();
    ids_.clear();
    selected_ = 0;
    emit changed();
    emit selectionChanged(selected_);
}

void DocumentList::setTextAt(int position, const QString& text) {
    if (position >= 1 && position <= count()) {
        // Only the text changes; the id at this position stays, so two texts traded by a drag
        // leave the ids where they were.
        entries_[position - 1] = text;
        emit changed();
    }
}

// The selection is not copied and no signal is emitted.
void DocumentList::copyTo(DocumentList& copy) const {
    copy.entries_ = entries_;
    copy.ids_ = ids_;
    copy.nextId_ = nextId_;
    copy.recognised_ = recognised_;
    copy.foundUnder_ = foundUnder_;
}

void DocumentList::takeAdditions(const DocumentList& copy, int started) {
    for (auto found = copy.foundUnder_.cbegin(); found != copy.foundUnder_.cend(); ++found) {
        foundUnder_.insert(found.key(), found.value());
    }
    // The copy's gains are its entries from index started on, e.g. started 4 with a copy of 6
    // appends its positions 5 and 6, each with a fresh id from this list's counter.
    for (qsizetype i = started; i < copy.entries_.size(); ++i) {
        entries_.append(copy.entries_[i]);
        ids_.append(nextId_++);
    }
    // A recognition mark is taken only for a path this list now holds.
    for (const QString& path : copy.recognised_) {
        if (entries_.contains(path)) {
            recognised_.insert(path);
        }
    }
    emit changed();
}

}  // namespace pv
