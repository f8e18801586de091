/*
 * Edits the document list from the form: a double-click removes the selected entry unless the
 * hourglass shows, and Clear List empties the list in one Procedure step.
 */
#include "sources/list_editing.h"

#include "frame/main_form_model.h"
#include "frame/procedure.h"

namespace pv {

void ListView1_DblClick(MainFormModel& m) {
    if (m.form.hourglass()) {
        return;
    }
    if (m.documents.count() > 0 && m.documents.selected() > 0) {
        m.documents.removeAt(m.documents.selected());
    }
}

void PushButton3_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "PushButton3_Click"));
    proc.step([&] { m.documents.clear(); });
}

}  // namespace pv
