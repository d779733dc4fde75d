#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace ui {

// A list of same-sized images addressed by index, as the menus and
// toolbars of the screens refer to them.
class ImageList
{
public:
    ImageList(int size, int count);
    int size() const { return size_; }
    int count() const { return int(pixmaps_.size()); }
    QPixmap pixmap(int index) const; // an empty pixmap outside the list
    void set(int index, const QPixmap& pixmap);

private:
    int size_;
    QVector<QPixmap> pixmaps_;
};

// The program's three image lists: 16-pixel menu images, and the 24-pixel
// toolbar images, enabled and disabled (same indexes; the disabled ones are
// made from the enabled ones: grey, lighter, half transparent). Every index
// has an image; those no menu or toolbar uses show a neutral blank page.
// Which image an index shows is set in ImageLists.cpp; the images are built
// into the program (resources/icons). Made on first use, which needs the
// application object.
struct ImageLists
{
    ImageList Image16{16, 136};
    ImageList Image24Click{24, 93};
    ImageList Image24Disab{24, 93};

    static const ImageLists& instance();
};

// A toolbar button's icon: Image24Click for its normal state and
// Image24Disab for its disabled state. A null icon outside the list.
QIcon toolbarIcon(int index);
// A menu item's icon from Image16. A null icon outside the list.
QIcon menuIcon(int index);

} // namespace ui
