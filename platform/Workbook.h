#pragma once
// Spreadsheet workbooks, read the way the importer needs them: the worksheets in workbook order,
// each with a name and cells addressed by row and column from 1. A cell's text is what the value
// gives when it is joined to text: numbers with up to 15 significant digits, "True"/"False",
// dates as YYYY-MM-DD, text as it stands (in the system's code page), an empty cell as "".
//
// OpenWorkbook tells the two formats apart by their content: ".xls" (BIFF, in a compound file)
// and ".xlsx" (Office Open XML, in a zip archive).

#include <memory>
#include <string>
#include <string_view>

namespace pv {

class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual const std::string& name() const = 0;
    // Throws DtcError for a row or column below 1, or a value that has no text (an error value).
    virtual std::string cellText(int row, int column) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual int worksheetCount() const = 0;
    // index from 1; throws DtcError ErrIndexOutOfRange outside 1 to worksheetCount().
    Worksheet& worksheet(int index);
    // A sheet named exactly so (letter case aside); throws DtcError when there is none.
    Worksheet& worksheet(std::string_view name);
    // Failures are ignored; the workbook is unusable afterwards.
    virtual void close() noexcept = 0;

protected:
    // index from 0, already checked.
    virtual Worksheet& sheetAt(int index) = 0;
    const std::string& path() const { return path_; }
    explicit Workbook(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

// Throws DtcError: ErrFileNotFound, or ErrBadFileFormat for a file that is not a workbook or is
// damaged (the description names the file and the problem). The readers (FreeXL, libzip, pugixml
// and what those bring, OpenSSL's libcrypto among them) live in a library of their own,
// "libPlotvaneWorkbook.so" beside this one, which programs that read workbooks link.
std::unique_ptr<Workbook> OpenWorkbook(const std::string& path);

// OpenWorkbook through the reader library, loaded at the first call, so that programs which may
// read a workbook do not load the readers' libraries each time they start. Also a DtcError when
// the reader library cannot be loaded.
std::unique_ptr<Workbook> LoadWorkbook(const std::string& path);

} // namespace pv
