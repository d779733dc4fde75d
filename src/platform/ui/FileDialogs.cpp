/*
 * Routes file and folder requests through one replaceable service pointer, which starts at the
 * static SystemFileDialogs. A scope object saves the pointer, sets its own service and restores
 * the saved one at its end; scopes therefore have to nest, and the service must outlive its scope.
 */
#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

namespace ui {
namespace {

FileDialogService*& current()
{
    static SystemFileDialogs system;
    static FileDialogService* service = &system;
    return service;
}

} // namespace

FileDialogService& fileDialogs()
{
    return *current();
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService& service)
    : previous_(current())
{
    current() = &service;
}

ScopedFileDialogService::~ScopedFileDialogService()
{
    current() = previous_;
}

QString SystemFileDialogs::openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString SystemFileDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

QString ScriptedFileDialogs::openFile(QWidget*, const QString& caption, const QString& start, const QString& filter)
{
    // Recorded before answering, so a cancelled request is listed too.
    requests_.append({Request::Kind::OpenFile, caption, start, filter});
    return next();
}

QString ScriptedFileDialogs::chooseFolder(QWidget*, const QString& caption, const QString& start)
{
    requests_.append({Request::Kind::ChooseFolder, caption, start, {}});
    // Both kinds of dialog draw on one queue: with answers "a.mdb" and "/tmp", an openFile
    // followed by a chooseFolder takes them in that order.
    return next();
}

} // namespace ui
