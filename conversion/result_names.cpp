#include "conversion/result_names.h"

#include <QFileInfo>

namespace pv {

namespace {
QString comparable(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
}  // namespace

QString NumberedName(const QString& path, int number) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype cut = dot > slash + 1 ? dot : path.size();
    return path.left(cut) + QStringLiteral(" (%1)").arg(number) + path.mid(cut);
}

QString ResultNames::claim(const QString& wanted) {
    QString path = wanted;
    for (int number = 2; taken_.contains(comparable(path)); ++number) {
        path = NumberedName(wanted, number);
    }
    taken_.insert(comparable(path));
    return path;
}

}  // namespace pv
