#pragma once

namespace pv {

class DocumentList;
class Host;
class RunState;

// Double-click or Delete: removes the selected entry, unless a tool is running (the busy cursor
// shows) or a run is under way.
void RemoveSelectedEntry(DocumentList& documents, const RunState& state);
// "Clear List": every entry goes, without a question; refused while a run is under way.
void ClearList(DocumentList& documents, Host& host, const RunState& state);

}  // namespace pv
