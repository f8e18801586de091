#pragma once

#include <QObject>
#include <QStringList>

namespace pv {

// The documents to convert, in order: each entry is a path; the same path may stand twice.
// Positions are 1-based.
class DocumentList : public QObject {
    Q_OBJECT
public:
    void add(const QString& path);
    int count() const { return static_cast<int>(entries_.size()); }
    QString textAt(int position) const;
    const QStringList& entries() const { return entries_; }
    bool contains(const QString& text) const;

    int selected() const { return selected_; }  // 0: none
    QString selectedText() const { return selected_ > 0 ? textAt(selected_) : QString(); }
    void select(int position);

    void removeAt(int position);
    void clear();
    // Gives the entry at `position` the text `text` (a drag trades two texts this way).
    void setTextAt(int position, const QString& text);

signals:
    void changed();
    void selectionChanged(int position);

private:
    QStringList entries_;
    int selected_ = 0;
};

}  // namespace pv
