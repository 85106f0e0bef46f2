/*
 * Wraps a driver result whose connection is gone: rows already held stay readable, while anything
 * that would need the server throws EDatabaseError with kLinhasDaConexaoPerdida. Columns, counts
 * and fetch state are forwarded to the wrapped result, and each cell read first checks Read(row)
 * through Held.
 */
#include "platform/db/lostrows.h"

namespace db {

const char* const kLinhasDaConexaoPerdida =
    "A conexão com o banco de dados em que esta lista foi aberta foi perdida: as linhas que ela ainda não tinha lido "
    "não podem mais ser lidas. Feche a janela e abra-a novamente.";

namespace {

class TLostRows : public DriverResult {
public:
    explicit TLostRows(std::unique_ptr<DriverResult> rows) : rows_(std::move(rows)) {}
    int ColumnCount() const override { return rows_->ColumnCount(); }
    const ColumnDesc& Column(int col) const override { return rows_->Column(col); }
    int RowCount() const override { return rows_->RowCount(); }
    bool IsNull(int row, int col) const override { return Held(row).IsNull(row, col); }
    Variant Value(int row, int col) const override { return Held(row).Value(row, col); }
    bool Text(int row, int col, std::string_view& text) const override { return Held(row).Text(row, col, text); }
    int64_t RowsAffected() const override { return rows_->RowsAffected(); }
    bool HasRows() const override { return rows_->HasRows(); }
    int FetchMore(int count) override {
        // Asking for zero rows is harmless; any other count throws unless every row was already
        // fetched, in which case nothing more arrives.
        if (count != 0 && !rows_->AllFetched()) Gone();
        return 0;
    }
    bool AllFetched() const override { return rows_->AllFetched(); }
    // Not sought on the server: the rows are read on instead, which says so.
    int Seek(const std::vector<int>&, const std::vector<Variant>&) override { return -2; }
    bool Read(int row) const override { return rows_->Read(row); }
    // The total is the rows held, reported as exact, since no further rows can be read.
    int64_t TotalRows() override { return RowCount(); }
    bool TotalRowsExact() const override { return true; }

private:
    [[noreturn]] static void Gone() { throw rtl::EDatabaseError(kLinhasDaConexaoPerdida); }
    // A row between those read after a seek is still on the server.
    const DriverResult& Held(int row) const {
        if (!rows_->Read(row)) Gone();
        return *rows_;
    }
    std::unique_ptr<DriverResult> rows_;
};

}  // namespace

std::unique_ptr<DriverResult> RowsOfLostLogOn(std::unique_ptr<DriverResult> rows) {
    // An already wrapped result is returned as it is, so wrappers never stack.
    if (dynamic_cast<const TLostRows*>(rows.get())) return rows;  // a log-on lost before
    return std::make_unique<TLostRows>(std::move(rows));
}

}  // namespace db
