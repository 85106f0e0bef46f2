/*
 * Builds .xlsx files with libxlsxwriter from in-memory sheets. TXlsxSheet holds cells keyed by
 * (row, column) together with column widths. TXlsxWorkbook owns the sheets, and its constructor
 * and Clear each leave one sheet in place. SaveToFile gives rtl::ReplaceFile a callback that
 * builds a TWriter on a temporary path, writes each sheet in order, and closes the workbook; the
 * library writes the file only at that close. Errors become rtl::Exception messages that name the
 * target path, not the temporary one.
 */
#include "platform/export/xlsx.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/rtl/files.h"

namespace exporting {

namespace {

String CannotWrite(const String& path, const String& cause) {
    return "Não foi possível gravar o arquivo " + path + ": " + cause + ".";
}

// The writer's own refusals in the user's words.
String Causa(lxw_error error) {
    // Codes not listed fall to the numeric message. File and zip failures never reach here,
    // because Check maps them to the system's errno text first.
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "memória insuficiente";
        case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED: return "o nome da planilha passa de 31 caracteres";
        case LXW_ERROR_INVALID_SHEETNAME_CHARACTER: return "o nome da planilha tem caracteres não permitidos";
        case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
            return "o nome da planilha não pode começar nem terminar com apóstrofo";
        case LXW_ERROR_SHEETNAME_ALREADY_USED: return "já existe uma planilha com esse nome";
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "um texto passa de 32767 caracteres";
        case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return "uma célula passa do limite de linhas ou colunas";
        default: return "erro " + std::to_string(int(error)) + " ao montar a planilha";
    }
}

// The workbook that libxlsxwriter builds, closed (and its file written)
// once; a workbook that is not closed by the end is dropped unwritten.
class TWriter {
public:
    // PATH is where the library writes; TARGET only names the file in messages. With
    // constant_memory off, the library keeps the whole sheet in memory until close.
    TWriter(const String& path, const String& target) : target_(target) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;
        book_ = workbook_new_opt(path.c_str(), &options);
        if (!book_) throw rtl::Exception(CannotWrite(target, "memória insuficiente"));
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd/mm/yyyy");
        dateTime_ = workbook_add_format(book_);
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
    }
    ~TWriter() {
        if (book_) lxw_workbook_free(book_);
    }

    void Write(const TXlsxSheet& sheet) {
        // The name is validated first, so a bad name raises the specific text from Causa rather
        // than failing later as a null worksheet.
        Check(workbook_validate_sheet_name(book_, sheet.Name.c_str()), "planilha \"" + sheet.Name + "\"");
        lxw_worksheet* ws = workbook_add_worksheet(book_, sheet.Name.c_str());
        if (!ws) throw rtl::Exception(CannotWrite(target_, "a planilha \"" + sheet.Name + "\" não pôde ser criada"));
        for (const auto& [col, width] : sheet.ColumnWidths())
            Check(worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr), "largura de coluna");
        for (const auto& [at, cell] : sheet.Cells()) {
            const auto row = lxw_row_t(at.first);
            const auto col = lxw_col_t(at.second);
            const String where = "célula " + std::to_string(at.first) + ", " + std::to_string(at.second);
            switch (cell.Kind) {
                case TXlsxSheet::TKind::Number:
                case TXlsxSheet::TKind::Integer:
                    Check(worksheet_write_number(ws, row, col, cell.Number, nullptr), where);
                    break;
                case TXlsxSheet::TKind::DateTime: {
                    // A DateTime is a day count with the time as a fraction: 45000.0 gets the
                    // dd/mm/yyyy format, and 45000.5 gets the one with hh:mm:ss.
                    const bool wholeDay = cell.Number == std::floor(cell.Number);
                    Check(worksheet_write_number(ws, row, col, cell.Number, wholeDay ? date_ : dateTime_), where);
                    break;
                }
                case TXlsxSheet::TKind::Text:
                    Check(worksheet_write_string(ws, row, col, cell.Text.c_str(), nullptr), where);
                    break;
            }
        }
    }

    // book_ is cleared before Check can throw, so the destructor does not free the workbook a
    // second time.
    void Close() {
        lxw_error error = workbook_close(book_);
        book_ = nullptr;  // closing frees it, whatever the outcome
        Check(error, "arquivo");
    }

private:
    void Check(lxw_error error, const String& what) const {
        if (error == LXW_NO_ERROR) return;
        // These codes come from file or zip operations, so errno is read for the system cause; for
        // any other code, the library's code is translated with WHAT as context.
        if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
            error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE)
            throw rtl::Exception(CannotWrite(target_, rtl::CausaDoSistema(errno)));
        throw rtl::Exception(CannotWrite(target_, what + ": " + Causa(error)));
    }

    String target_;
    lxw_workbook* book_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
};

}  // namespace

// --- TXlsxSheet

void TXlsxSheet::Set(int row, int col, TCell cell) {
    // Setting an occupied cell replaces it. Only negative coordinates are refused here; a cell
    // beyond the sheet's limits is reported by worksheet_write_* when the file is saved.
    if (row < 0 || col < 0) throw rtl::EListError("Célula fora da planilha");
    cells_[{row, col}] = std::move(cell);
}

void TXlsxSheet::SetNumber(int row, int col, double value) { Set(row, col, {TKind::Number, value, {}}); }

void TXlsxSheet::SetInteger(int row, int col, int64_t value) { Set(row, col, {TKind::Integer, double(value), {}}); }

void TXlsxSheet::SetDateTime(int row, int col, rtl::TDateTime value) { Set(row, col, {TKind::DateTime, value.Val, {}}); }

void TXlsxSheet::SetText(int row, int col, const String& value) { Set(row, col, {TKind::Text, 0, value}); }

void TXlsxSheet::SetColumnWidth(int col, double width) { widths_[col] = width; }

double TXlsxSheet::ColumnWidth(int col) const {
    auto it = widths_.find(col);
    return it == widths_.end() ? kDefaultWidth : it->second;
}

void TXlsxSheet::Clear() {
    cells_.clear();
    widths_.clear();
}

// --- TXlsxWorkbook

TXlsxWorkbook::TXlsxWorkbook(rtl::TComponent* owner) : rtl::TComponent(owner) { AddSheet(); }

TXlsxSheet& TXlsxWorkbook::Sheet(int index) {
    if (index < 0 || index >= SheetCount()) throw rtl::EListError("Índice de planilha fora dos limites (" + std::to_string(index) + ")");
    return *sheets_[index];
}

TXlsxSheet& TXlsxWorkbook::AddSheet() {
    // Starts at count + 1 and steps past names already taken, ignoring case: with two sheets named
    // "Sheet1" and "SHEET3", the next one is "Sheet4".
    for (int n = SheetCount() + 1;; ++n) {
        String name = "Sheet" + std::to_string(n);
        bool taken = false;
        for (const auto& sheet : sheets_) taken = taken || rtl::SameText(sheet->Name, name);
        if (!taken) return *sheets_.emplace_back(std::make_unique<TXlsxSheet>(name));
    }
}

void TXlsxWorkbook::Clear() {
    sheets_.clear();
    AddSheet();
}

void TXlsxWorkbook::SaveToFile(const String& path) {
    if (path.empty()) throw rtl::Exception("Não foi possível gravar a planilha: nenhum nome de arquivo foi informado.");
    // The first lambda gets the temporary path from ReplaceFile and writes the whole workbook
    // there; the last one wraps ReplaceFile's failure causes in the message shape that CannotWrite
    // gives.
    rtl::ReplaceFile(
        path,
        [&](const String& temp) {
            TWriter writer(temp, path);
            for (const auto& sheet : sheets_) writer.Write(*sheet);
            writer.Close();
        },
        [&](const String& cause) { return CannotWrite(path, cause); });
}

}  // namespace exporting
