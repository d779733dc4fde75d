/*
 * Supplies the page headers with texts and the logo path from the company record, giving an empty
 * string when there is nothing usable to print.
 */
#include "data/CompanyHeader.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace data {

std::function<QString()> companyText(db::Dataset& company, const QString& column, const QString& prefix)
{
    // The dataset is held by reference and must outlive the returned function; column and prefix
    // are copied into it.
    return [&company, column, prefix] {
        const db::Field* f = company.isActive() && !company.isEmpty() ? company.findField(column) : nullptr;
        const QString value = f ? f->displayText().trimmed() : QString();
        return value.isEmpty() ? QString() : prefix + value;
    };
}

QString companyLogo(db::Dataset& company, const QString& folder)
{
    const QString named = companyText(company, QStringLiteral("ImgLogo"))();
    if (named.isEmpty())
        return {};
    QString path = QDir::fromNativeSeparators(named);
    // With no folder given, a relative name stays as it is and is resolved against the working
    // directory.
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = QDir(folder).filePath(path);
    QImageReader reader(path);
    // The picture is decoded in full, because canRead() looks only at the start of the file and a
    // damaged one could still pass.
    return reader.canRead() && !reader.read().isNull() ? path : QString();
}

} // namespace data
