#include "platform/ui/ImageLists.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>

namespace ui {
namespace {

struct Image
{
    int index;
    const char* file; // under :/icons/<size>/, without ".png"
};

// What each used index of the menu list shows, by meaning.
constexpr Image menuImages[] = {
    {0, "x-office-document"},        // salesperson, orders
    {1, "applications-office"},      // activities
    {4, "accessories-text-editor"},  // changes, editing
    {9, "internet-mail"},            // contact by mail
    {20, "applications-internet"},   // city
    {24, "system-search"},           // consultation
    {26, "office-calendar"},         // instalments
    {35, "x-office-calendar"},       // tasks, calendar, payment terms
    {36, "help-browser"},            // help, information
    {49, "x-office-presentation"},   // accounts, chart
    {51, "system-log-out"},          // exit
    {52, "edit-find"},               // find
    {58, "application-certificate"}, // receipts
    {69, "x-office-address-book"},   // contacts, address book
    {73, "x-office-spreadsheet"},    // purchases, closing of the money, settlement
    {93, "system-users"},            // people
    {94, "folder"},                  // folder of bills
    {96, "package-x-generic"},       // goods, stock
    {102, "go-top"},                 // restore all windows
    {104, "preferences-system-windows"}, // cascade windows
    {106, "edit-clear"},             // close all windows
    {108, "go-bottom"},              // minimise all windows
    {117, "process-stop"},           // close the window
    {120, "internet-web-browser"},   // home page
    {127, "go-home"},                // neighbourhood, house
    {129, "dialog-information"},     // credits, about
    {135, "accessories-calculator"}, // cash movement
};

// What each used index of the toolbar lists shows. An index means one
// thing on every screen that uses it (75 takes a line or an entry away:
// "Remover Item", "Deletar", a debit).
constexpr Image toolbarImages[] = {
    {1, "document-new"},             // new
    {2, "system-users"},             // people
    {3, "accessories-calculator"},   // calculator
    {6, "document-save"},            // save
    {7, "document-print-preview"},   // preview
    {8, "document-print"},           // print
    {9, "go-next"},                  // conclude, on to the receipt
    {14, "x-office-calendar"},       // instalments falling due
    {19, "applications-office"},     // activities
    {23, "edit-undo"},               // cancel
    {25, "x-office-address-book"},   // contacts
    {31, "go-jump"},                 // post, confirm
    {41, "system-search"},           // search
    {42, "system-lock-screen"},      // closing of the cash book
    {46, "edit-delete"},             // delete
    {56, "package-x-generic"},       // goods
    {64, "list-add"},                // a new purchase, new instalments
    {72, "document-print"},          // print, report
    {74, "view-refresh"},            // refresh
    {75, "list-remove"},             // remove, take away
    {77, "system-log-out"},          // exit
    {78, "media-floppy"},            // backup copy
    {79, "folder-open"},             // open a folder
    {88, "application-certificate"}, // receipts
    {89, "x-office-spreadsheet"},    // purchases
    {91, "accessories-calculator"},  // cash movement
    {92, "x-office-document"},       // sales
};

// Every other index shows a blank page, so that no index is empty.
constexpr const char* neutralImage = "text-x-generic-template";

// Read as PNG and nothing else: left to find the format, the image reader
// loads every format plugin to ask whether it reads the image, a good part
// of the images' time at start.
QPixmap load(int size, const char* name)
{
    QImageReader reader(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(QLatin1String(name)), "png");
    reader.setAutoDetectImageFormat(false);
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull())
        qWarning("ImageLists: missing image %d/%s", size, name);
    return pixmap;
}

template <size_t N>
void fill(ImageList& list, const Image (&images)[N])
{
    const QPixmap neutral = load(list.size(), neutralImage);
    for (int i = 0; i < list.count(); ++i)
        list.set(i, neutral);
    for (const Image& image : images)
        list.set(image.index, load(list.size(), image.file));
}

// The look of a disabled toolbar button: the image in grey, a little lighter
// and less opaque, so that it reads as unavailable whatever the style, yet
// still shows what the button does (never a pale blank).
QPixmap disabledLook(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int grey = (qGray(c) * 3 + 255) / 4;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

ImageLists* lists = nullptr;

void freeLists()
{
    // Pixmaps must go before the application does.
    delete lists;
    lists = nullptr;
}

} // namespace

ImageList::ImageList(int size, int count)
    : size_(size), pixmaps_(count)
{
}

QPixmap ImageList::pixmap(int index) const
{
    return index >= 0 && index < pixmaps_.size() ? pixmaps_[index] : QPixmap();
}

void ImageList::set(int index, const QPixmap& pixmap)
{
    if (index >= 0 && index < pixmaps_.size())
        pixmaps_[index] = pixmap;
}

const ImageLists& ImageLists::instance()
{
    if (!lists) {
        lists = new ImageLists;
        fill(lists->Image16, menuImages);
        fill(lists->Image24Click, toolbarImages);
        // Most indexes share the neutral image: its look is made once.
        QHash<qint64, QPixmap> disabled;
        for (int i = 0; i < lists->Image24Click.count(); ++i) {
            const QPixmap image = lists->Image24Click.pixmap(i);
            auto look = disabled.find(image.cacheKey());
            if (look == disabled.end())
                look = disabled.insert(image.cacheKey(), disabledLook(image));
            lists->Image24Disab.set(i, *look);
        }
        qAddPostRoutine(freeLists);
    }
    return *lists;
}

QIcon toolbarIcon(int index)
{
    const ImageLists& images = ImageLists::instance();
    QIcon icon;
    icon.addPixmap(images.Image24Click.pixmap(index), QIcon::Normal);
    icon.addPixmap(images.Image24Disab.pixmap(index), QIcon::Disabled);
    return icon;
}

QIcon menuIcon(int index)
{
    return QIcon(ImageLists::instance().Image16.pixmap(index));
}

} // namespace ui
