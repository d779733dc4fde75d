#pragma once

#include "platform/report/Layout.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Sets the device's page (size, portrait, margins) to the document's.
void setUpPage(QPagedPaintDevice& device, const PageSetup& page);

// Paints one page with a painter already begun on a device set up by
// setUpPage: its origin is the printable area's top-left corner.
void paintPage(QPainter& painter, const Page& page);

// Every page of the document onto a device set up by setUpPage, a new page
// of the device for each. Throws PrintError when the device cannot start.
void paintDocument(const Document& document, QPagedPaintDevice& device);

// The document as a PDF file. Throws PrintError when the file cannot be
// written; a file already there is replaced only by a complete one.
void writePdf(const Document& document, const QString& path);

// Printouts written to a file (a PDF, a text, a printer's "print to file")
// are readable by their owner only, as the database is: they hold the
// shop's customers, prices and cash (os::ownerOnly). ownOutputFile() makes
// so the file a printer is about to write, before it writes (nothing for a
// printer on paper; a file it cannot make is left for the printer to
// report).
void ownOutputFile(QPrinter& printer);

// The texts of each page, line by line in reading order, pages separated
// by a form feed: for saving a report as plain text.
QString plainText(const Document& document);

} // namespace report
