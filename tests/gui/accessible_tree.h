#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace pv::test {

// What a screen reader would meet without a usable name: every node of the window's
// accessibility tree but plain panels, whose name is empty, "?" or "...".
inline void CollectPoorlyNamed(QAccessibleInterface* node, const QString& path,
                               QStringList& found) {
    if (node == nullptr) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    const QString where =
        path + u'/' +
        QString::fromLatin1(node->object() ? node->object()->metaObject()->className() : "item") +
        QStringLiteral(" '") + name + u'\'';
    const bool panel = node->role() == QAccessible::Client;
    if (!panel && (name.trimmed().isEmpty() || name == u"?" || name == u"...")) {
        found.append(where);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        CollectPoorlyNamed(node->child(i), where, found);
    }
}

inline QStringList PoorlyNamed(QWidget* window) {
    QStringList found;
    CollectPoorlyNamed(QAccessible::queryAccessibleInterface(window), QString(), found);
    return found;
}

}  // namespace pv::test
