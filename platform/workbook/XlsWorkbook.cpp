// .xls workbooks (BIFF records in a compound file), read with FreeXL.

#include "engine/DtcError.h"
#include "platform/chart/Cp1252.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/WorkbookFormats.h"

#include <freexl.h>

#include <vector>

namespace pv::workbook {

namespace {

std::string FreeXlProblem(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "the file cannot be opened";
    case FREEXL_INSUFFICIENT_MEMORY: return "not enough memory";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: return "the compound file header is damaged";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "the file holds no workbook";
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return "its small-stream storage cannot be read";
    case FREEXL_CRAFTED_FILE: return "the file is damaged beyond reading";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "its string table is damaged";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return "its text is in a character set that cannot be read";
    default: return "the file is damaged (reader error " + std::to_string(code) + ")";
    }
}

class XlsWorkbook;

class XlsWorksheet : public Worksheet {
public:
    XlsWorksheet(XlsWorkbook& book, unsigned short index, std::string name)
        : book_(book), index_(index), name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    std::string cellText(int row, int column) override;

private:
    XlsWorkbook& book_;
    unsigned short index_;
    std::string name_;
};

class XlsWorkbook : public Workbook {
public:
    explicit XlsWorkbook(const std::string& path) : Workbook(path) {
        int status = freexl_open(path.c_str(), &handle_);
        if (status != FREEXL_OK) {
            close();
            ThrowUnreadable(path, FreeXlProblem(status));
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            close();
            ThrowUnreadable(path, "the workbook is protected by a password");
        }
        unsigned int count = 0;
        if ((status = freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) {
            close();
            ThrowUnreadable(path, FreeXlProblem(status));
        }
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* name = nullptr;
            if ((status = freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name)) != FREEXL_OK) {
                close();
                ThrowUnreadable(path, FreeXlProblem(status));
            }
            sheets_.push_back(std::make_unique<XlsWorksheet>(*this, static_cast<unsigned short>(i),
                                                             chart::Utf8ToCp1252(name ? name : "")));
        }
    }
    ~XlsWorkbook() override { close(); }

    int worksheetCount() const override { return static_cast<int>(sheets_.size()); }
    Worksheet& worksheet(int index) override {
        if (index < 1 || index > worksheetCount())
            throw DtcError(ErrIndexOutOfRange, "Subscript out of range: the workbook has no sheet " + std::to_string(index),
                           "Workbook");
        return *sheets_[index - 1];
    }
    void close() noexcept override {
        if (handle_) freexl_close(handle_);
        handle_ = nullptr;
    }

    std::string cellText(unsigned short sheet, int row, int column) {
        CheckCellAddress(row, column);
        if (!handle_) throw DtcError(ErrInvalidArgument, "The workbook is closed", "Workbook");
        if (active_ != sheet) {
            int status = freexl_select_active_worksheet(handle_, sheet);
            if (status == FREEXL_OK) status = freexl_worksheet_dimensions(handle_, &rows_, &columns_);
            if (status != FREEXL_OK) ThrowUnreadable(path(), FreeXlProblem(status));
            active_ = sheet;
        }
        if (static_cast<unsigned>(row) > rows_ || static_cast<unsigned>(column) > columns_) return {};
        FreeXL_CellValue cell{};
        int status = freexl_get_cell_value(handle_, static_cast<unsigned>(row - 1),
                                           static_cast<unsigned short>(column - 1), &cell);
        if (status != FREEXL_OK) ThrowUnreadable(path(), FreeXlProblem(status));
        switch (cell.type) {
        case FREEXL_CELL_INT: return NumberText(cell.value.int_value);
        case FREEXL_CELL_DOUBLE: return NumberText(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return chart::Utf8ToCp1252(cell.value.text_value ? cell.value.text_value : "");
        default: return {};
        }
    }

private:
    const void* handle_ = nullptr;
    std::vector<std::unique_ptr<XlsWorksheet>> sheets_;
    int active_ = -1;
    unsigned int rows_ = 0;
    unsigned short columns_ = 0;
};

std::string XlsWorksheet::cellText(int row, int column) { return book_.cellText(index_, row, column); }

} // namespace

std::unique_ptr<Workbook> OpenXlsWorkbook(const std::string& path) { return std::make_unique<XlsWorkbook>(path); }

} // namespace pv::workbook
