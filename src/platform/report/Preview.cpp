/*
 * Shows a laid-out document in a maximised modal dialog, from which it can be printed or saved as
 * PDF or text. The view keeps no pages of its own making: it asks for them through paintRequested,
 * which paints the document on the view's printer. Printing and saving start again from the same
 * document rather than from what the view shows, so the zoom and the current page have no effect
 * on them. The toolbar's actions are made by action() and then found again by object name to be
 * connected.
 */
#include "platform/report/Preview.h"

#include "platform/report/Paint.h"
#include "platform/os/FileCopy.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {
namespace {

// save() compares the filter handed back by the file dialog with these same strings to tell which
// format was chosen.
const QString PdfFilter = QStringLiteral("Documento PDF (*.pdf)");
const QString TextFilter = QStringLiteral("Texto (*.txt)");

// Zoom steps of the "+" and "-" buttons.
constexpr double ZoomStep = 1.25;

QString safeFileName(QString name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar& ch : name)
        if (forbidden.contains(ch) || ch.unicode() < 0x20)
            ch = u'_';
    return name.trimmed().isEmpty() ? QStringLiteral("Relatorio") : name.trimmed();
}

} // namespace

ReportPreview::ReportPreview(const Document& document, QWidget* parent)
    : QDialog(parent), document_(document), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(document.title.isEmpty() ? QStringLiteral("Visualizar") : document.title);
    setWindowState(windowState() | Qt::WindowMaximized);
    setModal(true);
    // Done before the view is made, so that its first preview already has the document's paper and
    // margins.
    setUpPage(*printer_, document.page);

    // The view uses printer_ without owning it, so the printer must exist first and stay in place
    // while the view is in use.
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("PreviewView"));
    view_->setAccessibleName(QStringLiteral("Páginas do relatório"));
    // Connected before updatePreview() below, which asks for the pages at once; without a receiver
    // the preview would come out blank.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintRequested);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageNumber);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("PreviewToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addAction(action("actFitPage", QString::fromUtf8("Página inteira"), std::nullopt, Qt::CTRL | Qt::Key_1));
    tools->addAction(action("actFitWidth", QString::fromUtf8("Largura da página"), std::nullopt, Qt::CTRL | Qt::Key_2));
    tools->addAction(action("actZoomIn", QStringLiteral("Aumentar"), std::nullopt, QKeySequence::ZoomIn));
    tools->addAction(action("actZoomOut", QStringLiteral("Diminuir"), std::nullopt, QKeySequence::ZoomOut));
    tools->addSeparator();
    tools->addAction(action("actFirst", QString::fromUtf8("Primeira"), QStyle::SP_MediaSkipBackward, Qt::Key_Home));
    tools->addAction(action("actPrior", QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward, Qt::Key_PageUp));
    // showPageNumber() writes into this label, so it has to exist before the first preview is
    // made.
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PreviewPage"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(pageLabel_);
    tools->addAction(action("actNext", QString::fromUtf8("Próxima"), QStyle::SP_MediaSeekForward, Qt::Key_PageDown));
    tools->addAction(action("actLast", QString::fromUtf8("Última"), QStyle::SP_MediaSkipForward, Qt::Key_End));
    tools->addSeparator();
    tools->addAction(action("actPrint", QStringLiteral("Imprimir"), std::nullopt, QKeySequence::Print));
    tools->addAction(action("actSave", QStringLiteral("Salvar"), QStyle::SP_DialogSaveButton, QKeySequence::Save));
    // The empty key sequence leaves this action without a shortcut of its own; Esc closes the
    // dialog anyway, as in any QDialog.
    tools->addAction(action("actClose", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton, {}));

    // These names must match the ones given to action() above. For a misspelt one findChild
    // returns null, and the connection fails with no more than a warning at run time.
    connect(findChild<QAction*>(QStringLiteral("actFitPage")), &QAction::triggered, view_, &QPrintPreviewWidget::fitInView);
    connect(findChild<QAction*>(QStringLiteral("actFitWidth")), &QAction::triggered, view_, &QPrintPreviewWidget::fitToWidth);
    connect(findChild<QAction*>(QStringLiteral("actZoomIn")), &QAction::triggered, this, [this] { view_->zoomIn(ZoomStep); });
    connect(findChild<QAction*>(QStringLiteral("actZoomOut")), &QAction::triggered, this, [this] { view_->zoomOut(ZoomStep); });
    connect(findChild<QAction*>(QStringLiteral("actFirst")), &QAction::triggered, this, [this] { view_->setCurrentPage(1); showPageNumber(); });
    connect(findChild<QAction*>(QStringLiteral("actPrior")), &QAction::triggered, this, [this] {
        // Pages are numbered from 1. The bounds keep the step inside the document: from page 1
        // this stays at 1, and on page 5 of 5 the next-page action stays at 5.
        view_->setCurrentPage(std::max(1, currentPage() - 1));
        showPageNumber();
    });
    connect(findChild<QAction*>(QStringLiteral("actNext")), &QAction::triggered, this, [this] {
        view_->setCurrentPage(std::min(pageCount(), currentPage() + 1));
        showPageNumber();
    });
    connect(findChild<QAction*>(QStringLiteral("actLast")), &QAction::triggered, this, [this] { view_->setCurrentPage(pageCount()); showPageNumber(); });
    // print() and save() can throw PrintError, and an exception must not escape into Qt's signal
    // delivery; hence the guard around both.
    connect(findChild<QAction*>(QStringLiteral("actPrint")), &QAction::triggered, this, ui::guard([this] { print(); }));
    connect(findChild<QAction*>(QStringLiteral("actSave")), &QAction::triggered, this, ui::guard([this] { save(); }));
    connect(findChild<QAction*>(QStringLiteral("actClose")), &QAction::triggered, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(view_, 1);

    // Any zoom other than the whole page opens at page width.
    view_->setZoomMode(document.previewZoom == Report::Zoom::FitPage ? QPrintPreviewWidget::FitInView
                                                                      : QPrintPreviewWidget::FitToWidth);
    view_->updatePreview();
    showPageNumber();
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::action(const char* name, const QString& text, std::optional<QStyle::StandardPixmap> icon,
                              const QKeySequence& key)
{
    auto* act = new QAction(text, this);
    act->setObjectName(QString::fromLatin1(name));
    if (icon)
        act->setIcon(style()->standardIcon(*icon));
    if (!key.isEmpty()) {
        act->setShortcut(key);
        // The tooltip shows the key as the platform writes it, such as "Salvar (Ctrl+S)".
        act->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    // Adding the action to the dialog as well as to the toolbar makes its shortcut work wherever
    // the focus is inside the dialog.
    addAction(act);
    return act;
}

int ReportPreview::currentPage() const
{
    return view_->currentPage();
}

int ReportPreview::pageCount() const
{
    return view_->pageCount();
}

// Runs each time the view builds its preview, not just once. The page is set up again on the
// printer received, and a PrintError is kept from passing through the signal that called this.
void ReportPreview::paintRequested(QPrinter* printer)
{
    setUpPage(*printer, document_.page);
    ui::runGuarded([&] { paintDocument(document_, *printer); });
}

void ReportPreview::showPageNumber()
{
    pageLabel_->setText(QString::fromUtf8("Página %1 de %2").arg(currentPage()).arg(pageCount()));
}

void ReportPreview::print()
{
    // A printer of its own, so that what is chosen in the dialog does not alter the one behind the
    // preview.
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer, document_.page);
    // The page is set before the choice is offered, and a false result ends the job before
    // anything is painted.
    if (!printing().choosePrinter(printer, document_.title))
        return;
    printer.setDocName(document_.title);
    paintDocument(document_, printer);
}

void ReportPreview::save()
{
    QString filter;
    QString path = printing().saveFileName(QStringLiteral("Salvar"), safeFileName(document_.title) + QStringLiteral(".pdf"),
                                           {PdfFilter, TextFilter}, &filter);
    if (path.isEmpty())
        return;
    // A typed ".txt" ending, in upper or lower case, selects text even when the PDF filter is
    // active.
    const bool asText = filter == TextFilter || path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
    // Only a name without any suffix gets one: "vendas" becomes "vendas.pdf" or "vendas.txt",
    // while "vendas.2024" is kept, since "2024" counts as its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += asText ? QStringLiteral(".txt") : QStringLiteral(".pdf");
    if (!asText) {
        writePdf(document_, path);
        return;
    }
    QSaveFile file(path);
    // The order of the conditions matters: the file is limited to its owner before the text goes
    // in, and commit() puts it in place only after the write succeeded. If any step fails, the
    // exception leaves the function without a commit and a file already there stays untouched.
    if (!file.open(QIODevice::WriteOnly) || !os::ownerOnly(file) || file.write(plainText(document_).toUtf8()) < 0
        || !file.commit())
        throw PrintError(QString::fromUtf8("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

} // namespace report
