#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ui {

// The open-file and folder-browse dialogs. Screens ask through
// fileDialogs(); tests put a scripted service in its place, so that no
// test ever waits on a real dialog. An empty answer means the operator
// cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // filter as Qt writes it: "Alpha (*.mdb)".
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) = 0;
};

FileDialogService& fileDialogs();

// Replaces the dialog service while it lives.
class ScopedFileDialogService
{
public:
    explicit ScopedFileDialogService(FileDialogService& service);
    ~ScopedFileDialogService();
    ScopedFileDialogService(const ScopedFileDialogService&) = delete;
    ScopedFileDialogService& operator=(const ScopedFileDialogService&) = delete;

private:
    FileDialogService* previous_;
};

// The system's dialogs (QFileDialog).
class SystemFileDialogs : public FileDialogService
{
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) override;
};

// Records every dialog asked for and answers from a script, in order; a
// dialog with no scripted answer is cancelled.
class ScriptedFileDialogs : public FileDialogService
{
public:
    struct Request
    {
        enum class Kind { OpenFile, ChooseFolder } kind;
        QString caption, start, filter;
    };

    void answer(const QString& path) { answers_.append(path); }
    const QList<Request>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

    QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) override;

private:
    QString next() { return answers_.isEmpty() ? QString() : answers_.takeFirst(); }
    QList<Request> requests_;
    QList<QString> answers_;
};

} // namespace ui
