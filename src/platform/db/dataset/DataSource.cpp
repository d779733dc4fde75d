/*
 * Keeps a dataset and its listeners joined: setDataset moves this source from one dataset's list
 * to another's, and the dataset then calls the notify methods, which turn into signals.
 */
#include "platform/db/dataset/DataSource.h"

#include <algorithm>

namespace db {

DataSource::DataSource(Dataset* dataset, QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    setDataset(dataset);
}

DataSource::~DataSource()
{
    // Leaving the list here keeps the dataset from holding an entry for a destroyed source.
    setDataset(nullptr);
}

void DataSource::setDataset(Dataset* dataset)
{
    if (dataset_ == dataset)
        return;
    if (dataset_) {
        auto& list = dataset_->sources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dataset_ = dataset;
    if (dataset_)
        dataset_->sources_.push_back(this);
    emit layoutChanged();
    emit stateChanged();
    emit dataChanged(nullptr);
}

void DataSource::notifyState()
{
    if (onStateChange)
        onStateChange(*this);
    emit stateChanged();
}

void DataSource::notifyData(Field* field)
{
    // Runs before the signal, so listeners find what the handler changed.
    if (onDataChange)
        onDataChange(*this, field);
    emit dataChanged(field);
}

void DataSource::notifyLayout()
{
    emit layoutChanged();
}

void DataSource::requestUpdate()
{
    emit updateRecordRequested();
}

} // namespace db
