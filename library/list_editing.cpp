/*
 * Removes one entry or clears the list; each is refused while a run is converting, and removal
 * also while a tool is busy.
 */
#include "library/list_editing.h"

#include "core/procedure.h"
#include "core/run_state.h"
#include "library/document_list.h"

namespace pv {

void RemoveSelectedEntry(DocumentList& documents, const RunState& state) {
    if (state.busy() || state.converting()) {
        return;
    }
    // Position 0 from selected() means nothing is selected.
    if (documents.count() > 0 && documents.selected() > 0) {
        documents.removeAt(documents.selected());
    }
}

void ClearList(DocumentList& documents, Host& host, const RunState& state) {
    if (state.converting()) {
        return;
    }
    Procedure proc(host, ReportLocation::ClearList);
    proc.step([&] { documents.clear(); });
}

}  // namespace pv
