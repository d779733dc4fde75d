#pragma once

#include "platform/report/Layout.h"

#include <QDialog>
#include <QStyle>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace report {

// The modal preview of a laid-out report, opened maximised: zoom to the
// whole page, to the page's width or in steps, move through the pages,
// print through the printer dialog, save as PDF (offered first) or text.
// The dialogs it opens go through printing(), errors through messages().
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const Document& document, QWidget* parent = nullptr);
    ~ReportPreview() override;

    void print();
    void save();
    int currentPage() const;
    int pageCount() const;

    QPrintPreviewWidget* view() const { return view_; }

private:
    void paintRequested(QPrinter* printer);
    void showPageNumber();
    QAction* action(const char* name, const QString& text, std::optional<QStyle::StandardPixmap> icon, const QKeySequence& key);

    const Document& document_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_;
    QLabel* pageLabel_;
};

} // namespace report
