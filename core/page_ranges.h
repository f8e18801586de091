#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pv {

// The pages a conversion reads, as "10-50" or "1-3,7,20-" names them (1-based, "20-" runs to
// the end). An empty selection means every page.
class PageRanges {
  public:
    // nullopt when the text is not such a list.
    static std::optional<PageRanges> Parse(const QString& text);

    bool all() const { return ranges_.isEmpty(); }
    bool contains(int page) const;
    // The selected pages of a document of `pageCount` pages, in order.
    QList<int> pagesOf(int pageCount) const;
    // The list as it was given, normalised: "1-3,7,20-".
    QString text() const;

  private:
    struct Range {
        int first;
        int last;  // 0: to the end
    };
    QList<Range> ranges_;
};

// Ascending page numbers as the extractor's page list: "1-3,7".
QString PageListText(const QList<int>& pages);

}  // namespace pv
