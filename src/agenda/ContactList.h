#pragma once

#include "platform/db/dataset/Dataset.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

namespace db {
class Connection;
}

// The printed list of contacts ("Contatos / Fornecedores") on A4 portrait:
// the company's logo, name, address, neighbourhood, phone, city, state and
// CNPJ from the company record, the page number, the number of contacts
// and the date and time of printing at the top of every page with the
// title and the column headings; then one line per contact in name order
// with Nome, Contato and the three phones.
//
// The logo is the picture file named by the company record's ImgLogo (a
// relative path is taken from the database's folder). With no name, or a
// file that is missing or not a picture, the list prints without it and
// nothing is said.
class ContactListReport
{
public:
    // company: the one row of the company table.
    ContactListReport(db::Connection& connection, db::Dataset& company);

    // The logo printed, or empty when there is none.
    const QString& logoPath() const { return logo_; }
    report::Document layOut(const QDateTime& now = {});

    db::Dataset& contacts() { return contacts_; }

private:
    void declare(db::Dataset& company);

    db::Dataset contacts_;
    QString logo_;
    report::Report report_;
};
