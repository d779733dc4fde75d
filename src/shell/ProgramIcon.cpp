/*
 * Builds one QIcon from embedded PNG resources, one for each size.
 */
#include "shell/ProgramIcon.h"

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/org.ostrel.Ostrel-%1.png").arg(size), QSize(size, size));
    return icon;
}
