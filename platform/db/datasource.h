#pragma once
// TDataSource and TDataLink: how data-aware controls and detail queries
// follow a dataset's state, current record and field changes.

#include <functional>
#include <vector>

#include "platform/db/dataset.h"

namespace db {

class TDataSource;

// One follower of a data source (a data-aware control, a detail query).
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const;
    bool Editing() const;
    // Puts the dataset in edit state when the source allows it.
    bool Edit();

    // The events of the dataset, as they reach this follower.
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void RecordChanged(TField*) {}
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
};

class TDataSource : public rtl::TComponent {
public:
    explicit TDataSource(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    ~TDataSource() override;
    const char* ClassName() const override { return "TDataSource"; }

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const { return dataSet_ && enabled_ ? dataSet_->State() : dsInactive; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool AutoEdit = true;

    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;
    std::function<void(TDataSource* sender)> OnUpdateData;

    // From the dataset.
    void DataEvent(TDataEvent event, TField* field);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    friend class TDataLink;
    void NotifyLinks();
    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

}  // namespace db
