// .xlsx workbooks (Office Open XML parts in a zip archive), read with libzip and pugixml.

#include "base/DtcError.h"
#include "platform/workbook/WorkbookFormats.h"
#include "platform/workbook/XlsxParts.h"

#include <zip.h>

#include <type_traits>
#include <vector>

namespace pv::workbook {

namespace {

// Parts bigger than this are refused rather than unpacked: a small archive can claim gigabytes.
constexpr zip_uint64_t MaxPartSize = 256u << 20;

// Keeps the archive open after construction, because sheets are read from it on demand. The sheet
// loaders capture this, so the object must stay at its address while they can run.
class XlsxWorkbook : public Workbook {
public:
    explicit XlsxWorkbook(const std::string& path) : Workbook(path) {
        int error = 0;
        archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!archive_) {
            zip_error_t details;
            zip_error_init_with_code(&details, error);
            // Copied into a string, because zip_error_fini frees the message.
            std::string why = zip_error_strerror(&details);
            zip_error_fini(&details);
            ThrowUnreadable(path, "the zip archive cannot be read (" + why + ")");
        }
        try {
            book_ = guarded([this] { return ReadWorkbookParts(reader()); });
            // A sheet's part is read at its first cell: listing the sheets reads none.
            for (const auto& sheet : book_.sheets)
                sheets_.push_back(std::make_unique<CellsWorksheet>(sheet.name, [this, part = sheet.part] {
                    // Runs after construction, when book_ already holds the strings and styles the
                    // cells refer to.
                    return guarded([&] { return ReadSheetCells(reader(), part, book_); });
                }));
        } catch (...) {
            // The destructor does not run when a constructor throws, so the archive has to be
            // released here.
            close();
            throw;
        }
    }
    ~XlsxWorkbook() override { close(); }

    int worksheetCount() const override { return static_cast<int>(sheets_.size()); }
    Worksheet& sheetAt(int index) override { return *sheets_[static_cast<std::size_t>(index)]; }
    void close() noexcept override {
        // zip_discard closes without writing anything back. Clearing the pointer makes a second
        // call harmless, as when the destructor follows an explicit close.
        if (archive_) zip_discard(archive_);
        archive_ = nullptr;
    }

private:
    PartReader reader() {
        return [this](const std::string& name) { return readPart(name); };
    }

    // A damaged part is a damaged workbook.
    template <typename Read> std::invoke_result_t<Read> guarded(Read read) {
        // Only PartError is translated, adding the workbook's path; errors thrown by readPart
        // itself pass through unchanged.
        try {
            return read();
        } catch (const PartError& e) {
            ThrowUnreadable(path(), e.what());
        }
    }

    std::optional<std::string> readPart(const std::string& name) {
        // Reached when a sheet is first read after close().
        if (!archive_) throw DtcError(ErrInvalidArgument, "The workbook is closed", "Workbook");
        // Part names in a package are compared without regard to case.
        zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0) return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            ThrowUnreadable(path(), "its part " + name + " cannot be read");
        // Checked before the buffer is allocated, since the size is only what the archive claims.
        if (stat.size > MaxPartSize)
            ThrowUnreadable(path(), "its part " + name + " is larger than " + std::to_string(MaxPartSize >> 20) + " MiB");
        zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (!file) ThrowUnreadable(path(), "its part " + name + " cannot be unpacked");
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), stat.size);
        // Closed before the result is judged, so the throw below does not leak the file.
        zip_fclose(file);
        // A short read counts as damage too, or the text would end in zero bytes.
        if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
            ThrowUnreadable(path(), "its part " + name + " is damaged");
        return data;
    }

    zip_t* archive_ = nullptr;
    WorkbookParts book_;
    std::vector<std::unique_ptr<CellsWorksheet>> sheets_;
};

} // namespace

std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path) { return std::make_unique<XlsxWorkbook>(path); }

} // namespace pv::workbook
