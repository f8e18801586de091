#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace pv {

// The documents to convert, in order: each entry is a path; the same path may stand twice.
// Positions are 1-based. Every entry also has an identity of its own, so that a reference to an
// entry (the one being dragged) can tell when that entry has been removed.
class DocumentList : public QObject {
    Q_OBJECT
  public:
    using EntryId = quint64;  // 0: no entry

    void add(const QString& path);
    // An entry found by scanning `folder`: the output can mirror its place below that folder.
    void add(const QString& path, const QString& folder);
    int count() const { return static_cast<int>(entries_.size()); }
    QString textAt(int position) const;
    const QStringList& entries() const { return entries_; }
    bool contains(const QString& text) const;

    EntryId idAt(int position) const;
    int positionOf(EntryId id) const;  // 0 when the entry is gone

    int selected() const { return selected_; }  // 0: none
    QString selectedText() const { return textAt(selected_); }
    void select(int position);

    void removeAt(int position);
    void clear();
    // Gives the entry at `position` the text `text` (a drag trades two texts this way).
    void setTextAt(int position, const QString& text);

    // A document the checks found without text, which recognition (OCR) reads; by path, so it
    // holds for every entry of that path, wherever it moves.
    void markReadByRecognition(const QString& path);
    bool readByRecognition(const QString& path) const { return recognised_.contains(path); }

    // The folder each document added from a folder was found under, by path.
    const QHash<QString, QString>& foundUnder() const { return foundUnder_; }

    // Work on a thread of its own fills a copy of the list, never the list itself: the copy
    // starts as this list stands, and this list then takes what the copy gained (its entries
    // past the ones it started with, where they were found, which recognition reads).
    void copyTo(DocumentList& copy) const;
    void takeAdditions(const DocumentList& copy, int started);

  signals:
    void changed();
    void selectionChanged(int position);

  private:
    QStringList entries_;
    QList<EntryId> ids_;
    QSet<QString> recognised_;
    QHash<QString, QString> foundUnder_;
    EntryId nextId_ = 1;
    int selected_ = 0;
};

}  // namespace pv
