#pragma once
// What the window tests share: a dataset whose rows the test writes (no
// server), and a way to catch script failures instead of failing the test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/ui/testing.h"

namespace uitest {

using rtl::String;
using rtl::Variant;

class TMemResult : public db::DriverResult {
public:
    TMemResult(std::vector<db::ColumnDesc> columns, std::vector<std::vector<Variant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    int ColumnCount() const override { return int(columns_.size()); }
    const db::ColumnDesc& Column(int col) const override { return columns_[size_t(col)]; }
    int RowCount() const override { return int(rows_.size()); }
    bool IsNull(int row, int col) const override { return Value(row, col).IsNull(); }
    Variant Value(int row, int col) const override { return rows_[size_t(row)][size_t(col)]; }
    int64_t RowsAffected() const override { return -1; }
    bool HasRows() const override { return true; }

private:
    std::vector<db::ColumnDesc> columns_;
    std::vector<std::vector<Variant>> rows_;
};

// Rows kept in memory; with cached updates (the default) it can be edited,
// the changes staying in its cache.
class TMemDataSet : public db::TDataSet {
public:
    TMemDataSet(rtl::TComponent* owner, std::vector<db::ColumnDesc> columns, std::vector<std::vector<Variant>> rows,
                bool editable = true)
        : db::TDataSet(owner), columns_(std::move(columns)), rows_(std::move(rows)) {
        SetCachedUpdates(editable);
    }

protected:
    std::unique_ptr<db::DriverResult> OpenCursor() override { return std::make_unique<TMemResult>(columns_, rows_); }

private:
    std::vector<db::ColumnDesc> columns_;
    std::vector<std::vector<Variant>> rows_;
};

// While it lives, script failures are collected here instead of failing
// the running test.
class TCaughtFailures {
public:
    TCaughtFailures();
    ~TCaughtFailures();
    std::vector<String> Messages;
};

}  // namespace uitest
