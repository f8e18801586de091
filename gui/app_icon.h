#pragma once

#include <QIcon>

namespace pv {

// The program's icon in every size it is drawn at, for the title bars and task switchers.
QIcon AppIcon();

// The name it has in the desktop's icon theme, and of the desktop entry and metadata.
inline constexpr char kAppId[] = "org.pagevoice.Pagevoice";

}  // namespace pv
