#pragma once

#include <functional>

namespace pv {

class Session;

// The parts of start-up that only a window has.
struct WindowSetup {
    std::function<void()> loadHandCursor;
    std::function<void()> setCaptionAndTitle;
    std::function<void()> addListColumn;
};

// The start-up of a session, the same for the window and the command line: restores every
// remembered choice (each restore runs the control's change behaviour), records the sample list on
// the first start, and checks the tools. Returns false when there is no usable speech engine: the
// program then ends.
bool StartUp(Session& session, const WindowSetup& window = {});

}  // namespace pv
