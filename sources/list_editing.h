#pragma once

namespace pv {

class MainFormModel;

// Double-click: removes the selected entry, unless a tool is running (the hourglass shows).
void ListView1_DblClick(MainFormModel& m);
// "Clear List": every entry goes, without a question.
void PushButton3_Click(MainFormModel& m);

}  // namespace pv
