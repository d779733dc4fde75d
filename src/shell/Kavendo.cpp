/*
 * Paints a fixed credits picture in memory and shows it as the sole content of a modal dialog. The
 * constructor calls creditsPicture() once, puts the pixmap in a label and lets the layout take the
 * window's size from it, so the dimensions chosen for the image also decide those of the dialog.
 */
#include "shell/Kavendo.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The credits picture: the program's name and a word about how it is made.
QPixmap creditsPicture()
{
    QImage image(420, 260, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, image.width(), image.height());
    background.setColorAt(0.0, QColor(0x1f, 0x3b, 0x5c));
    background.setColorAt(1.0, QColor(0x3f, 0x6e, 0x9c));
    p.fillRect(image.rect(), background);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    // The adjusted rectangle starts at 10, 10 and measures 399 by 239, so the outline runs from 10
    // to 409 across and from 10 to 249 down, about the same margin on every side.
    p.drawRoundedRect(image.rect().adjusted(10, 10, -11, -11), 12, 12);

    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 34, QFont::Bold));
    p.drawText(QRect(0, 40, image.width(), 60), Qt::AlignCenter, QStringLiteral("Ostrel"));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 14));
    p.drawText(QRect(0, 100, image.width(), 30), Qt::AlignCenter, QStringLiteral("Gestão Comercial"));

    p.setPen(QColor(0xd6, 0xe4, 0xf2));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 10));
    p.drawText(QRect(30, 150, image.width() - 60, 80), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Desenvolvido pela equipe Ostrel em C++ e Qt,\n"
                              "para o comércio de pequenas lojas."));
    // Ended before the conversion, so that no painter is still active on the image when its pixels
    // are read.
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TFKavendo::TFKavendo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , Image1(new QLabel(this))
{
    setObjectName(QStringLiteral("FKavendo"));
    setWindowTitle(QStringLiteral("Desenvolvimento"));
    setModal(true);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(creditsPicture());
    // A screen reader cannot read words that are painted, so they are repeated here as text and
    // have to follow changes to the picture.
    Image1->setAccessibleName(QStringLiteral("Créditos"));
    Image1->setAccessibleDescription(QStringLiteral("Ostrel - Gestão Comercial, desenvolvido pela equipe Ostrel em C++ e Qt."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // The window is as big as the picture and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
