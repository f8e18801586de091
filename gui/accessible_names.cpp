/*
 * Gives names to the parts Qt builds inside a window's combo boxes, scroll areas and menus, each
 * derived from its owner's accessible name or, failing that, its window title.
 */
#include "gui/accessible_names.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QWidget>

namespace pv {

namespace {

// An empty accessible name falls back to the window title, which may itself be empty.
QString NameOf(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) {
        return w->accessibleName();
    }
    return w->windowTitle();
}

void NameScrollBars(QAbstractScrollArea* area, const QString& name) {
    area->horizontalScrollBar()->setAccessibleName(name + QStringLiteral(", horizontal scroll"));
    area->verticalScrollBar()->setAccessibleName(name + QStringLiteral(", vertical scroll"));
    area->viewport()->setAccessibleName(name);
}

}  // namespace

void NameInnerParts(QWidget* window) {
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        const QString name = NameOf(box);
        box->view()->setAccessibleName(name + QStringLiteral(", choices"));
    }
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        NameScrollBars(area, NameOf(area));
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        bar->setAccessibleName(QStringLiteral("Menu bar"));
    }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        // The title is copied before the ampersands are removed, so a menu titled "&File" is named
        // "File" and its own title is left unchanged.
        menu->setAccessibleName(QString(menu->title()).remove(u'&'));
    }
}

}  // namespace pv
