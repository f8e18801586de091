#include "documents/selection_preview.h"

#include "documents/preview_text.h"
#include "documents/readability_check.h"

namespace pv {

SelectionPreview::SelectionPreview(DocumentList& documents, ReadabilityCheck& readability,
                                   PreviewText& preview, QObject* parent)
    : QObject(parent), documents_(documents), readability_(readability), preview_(preview) {
    connect(&documents_, &DocumentList::selectionChanged, this, &SelectionPreview::follow);
}

void SelectionPreview::follow() {
    // An extraction pumps events, so the selection may move again meanwhile: the newest
    // selection is previewed once the extraction under way is done.
    if (busy_) {
        pending_ = true;
        return;
    }
    busy_ = true;
    do {
        pending_ = false;
        const QString selected = documents_.selectedText();
        if (selected == shown_) {
            continue;
        }
        shown_ = selected;
        // Never the text of another entry, even when this one gives none.
        preview_.setText(QString());
        if (!selected.isEmpty()) {
            readability_.showPreview(documents_, preview_);
        }
    } while (pending_);
    busy_ = false;
}

}  // namespace pv
