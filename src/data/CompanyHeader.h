#pragma once

#include <QString>

#include <functional>

namespace db {
class Dataset;
} // namespace db

namespace data {

// What the printouts' page headers show of the company record (TbOstrel).

// A column of the company record as the header prints it: trimmed, led by
// prefix ("Fone: ", "CNPJ: "), and nothing at all when the column is
// empty or there is no record. Read at each call, so a header printed on
// every page shows the record as it is then.
std::function<QString()> companyText(db::Dataset& company, const QString& column, const QString& prefix = {});

// The company's logo file (ImgLogo) when it names a picture that can be
// read; empty otherwise. A relative name is taken from folder (the
// database's), when there is one.
QString companyLogo(db::Dataset& company, const QString& folder);

} // namespace data
