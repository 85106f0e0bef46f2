/*
 * Keeps data sources and their followers in step. A link enters its source's link list, and the
 * source registers with its dataset, so the dataset's events pass from DataEvent through the
 * source to each active link and then to the source's own handlers. Each link caches whether it
 * was active and editing, and NotifyLinks calls ActiveChanged or EditingChanged only when that
 * cache differs. Destructors detach both sides, so no list keeps a pointer to a freed object.
 */
#include "platform/db/datasource.h"

#include <algorithm>

namespace db {

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    // Leaving the old source's list before joining the new one keeps a link in at most one
    // source's list.
    if (dataSource_) std::erase(dataSource_->links_, this);
    dataSource_ = source;
    if (dataSource_) dataSource_->links_.push_back(this);
    // The follower learns at once whether it now has data to show.
    bool active = Active();
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    } else if (active) {
        DataSetChanged();
    }
    // Only the cache changes here, with no EditingChanged call, so the next NotifyLinks compares
    // against the new source's state.
    editing_ = Editing();
}

TDataSet* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const { return dataSource_ && dataSource_->State() != dsInactive; }

bool TDataLink::Editing() const {
    auto s = dataSource_ ? dataSource_->State() : dsInactive;
    return s == dsEdit || s == dsInsert;
}

bool TDataLink::Edit() {
    // With AutoEdit off nothing is started; the result is the state after the attempt.
    if (!Editing() && dataSource_ && dataSource_->AutoEdit && Active()) DataSet()->Edit();
    return Editing();
}

TDataSource::~TDataSource() {
    SetDataSet(nullptr);
    // The loop walks a copy, because each SetDataSource(nullptr) erases that link from links_.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        dataSet_->RemoveDataSource(this);
        dataSet_->RemoveFreeNotification(this);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->AddDataSource(this);
        dataSet_->FreeNotification(this);
    }
    NotifyLinks();
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    NotifyLinks();
}

void TDataSource::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == dataSet_) {
        // The dataset is being freed, so the pointer is dropped without calling back into it.
        dataSet_ = nullptr;
        NotifyLinks();
    }
}

// Tells each follower what changed in the dataset's activity or state.
void TDataSource::NotifyLinks() {
    for (TDataLink* link : std::vector<TDataLink*>(links_)) {
        bool active = link->Active();
        if (active != link->active_) {
            link->active_ = active;
            link->ActiveChanged();
        }
        bool editing = link->Editing();
        if (editing != link->editing_) {
            link->editing_ = editing;
            link->EditingChanged();
        }
    }
    if (OnStateChange) OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    // A disabled source forwards nothing, and State() reports dsInactive for it, so after
    // SetEnabled its links see it as inactive.
    if (!enabled_) return;
    if (event == deUpdateState) {
        NotifyLinks();
        return;
    }
    for (TDataLink* link : std::vector<TDataLink*>(links_)) {
        if (!link->active_) continue;
        switch (event) {
            case deFieldChange: link->RecordChanged(field); break;
            case deRecordChange: link->RecordChanged(nullptr); break;
            case deDataSetChange: link->DataSetChanged(); break;
            case deDataSetScroll: link->DataSetScrolled(); break;
            case deUpdateRecord: link->UpdateData(); break;
            case deCheckBrowseMode: link->CheckBrowseMode(); break;
            case deUpdateState: break;
        }
    }
    switch (event) {
        case deFieldChange:
            if (OnDataChange) OnDataChange(this, field);
            break;
        // These events reach OnDataChange with a null field; deCheckBrowseMode reaches only the
        // links.
        case deRecordChange: case deDataSetChange: case deDataSetScroll:
            if (OnDataChange) OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(this);
            break;
        default:
            break;
    }
}

}  // namespace db
