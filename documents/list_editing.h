#pragma once

namespace pv {

class DocumentList;
class Host;
class RunState;

// Double-click or Delete: removes the selected entry, unless a tool is running (the hourglass
// shows).
void RemoveSelectedEntry(DocumentList& documents, const RunState& state);
// "Clear List": every entry goes, without a question.
void ClearList(DocumentList& documents, Host& host);

}  // namespace pv
