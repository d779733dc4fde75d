#pragma once

#include "platform/db/dataset/Dataset.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace db {

// Connects data-aware controls and screens to a dataset: it reports changes
// of state and data, and asks the controls to write what they hold before a
// post. With autoEdit off, typing in a control does not start editing.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr, const QString& name = {});
    ~DataSource() override;

    Dataset* dataset() const { return dataset_.data(); }
    void setDataset(Dataset* dataset);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit)
    {
        autoEdit_ = autoEdit;
        emit stateChanged(); // controls become writable or read-only at once
    }
    DatasetState state() const { return dataset_ ? dataset_->state() : DatasetState::Inactive; }

    // Handlers of the screens, called before the signals go out.
    std::function<void(DataSource&, Field*)> onDataChange;
    std::function<void(DataSource&)> onStateChange;

signals:
    void stateChanged();
    // A field of the current row changed; nullptr: another row is current,
    // or the row was read again.
    void dataChanged(db::Field* field);
    // The rows themselves changed: opened, closed, posted, deleted, sorted.
    void layoutChanged();
    void updateRecordRequested();

private:
    friend class Dataset;
    void notifyState();
    void notifyData(Field* field);
    void notifyLayout();
    void requestUpdate();

    QPointer<Dataset> dataset_;
    bool autoEdit_ = true;
};

} // namespace db
