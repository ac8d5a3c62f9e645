// .xls workbooks (BIFF records in a compound file), read with FreeXL.
//
// FreeXL reads out of bounds on some damaged files, so it runs in a child process: the child
// reads every cell into a flat message and exits, and a crash or a hang there is only a file that
// cannot be read. The workbook itself then lives in memory.

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/WorkbookFormats.h"
#include "platform/workbook/XlsxParts.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

// In a sanitizer build, the death callback belongs to the parent: a fuzzer, say, would record
// the child's findings in FreeXL as its own.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace pv::workbook {

namespace {

constexpr int ReaderSeconds = 60;                      // a child taking longer is stuck
constexpr std::size_t MaxMessage = std::size_t(1) << 30;  // all cells' text of one workbook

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

// The message from child to parent: a status word (0, or 1 and the problem), then per sheet its
// name and its non-empty cells as row, column and text. Numbers are 32-bit, texts length-prefixed.
void PutNumber(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }
void PutText(std::string& out, const std::string& text) {
    PutNumber(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

struct Message {
    const std::string& bytes;
    std::size_t at = 0;
    std::uint32_t number() {
        if (bytes.size() - at < 4) throw PartError("the reader's answer is cut short");
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        at += 4;
        return value;
    }
    std::string text() {
        std::uint32_t size = number();
        if (bytes.size() - at < size) throw PartError("the reader's answer is cut short");
        std::string value = bytes.substr(at, size);
        at += size;
        return value;
    }
};

std::string CellTextOf(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT: return NumberText(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return NumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return chart::Utf8ToCp1252(cell.value.text_value ? cell.value.text_value : "", true);
    default: return {};
    }
}

// Runs in the child: the whole workbook as a message.
std::string ReadAll(const std::string& path) {
    std::string out;
    const void* handle = nullptr;
    auto fail = [&](const std::string& problem) {
        if (handle) freexl_close(handle);
        out.clear();
        PutNumber(out, 1);
        PutText(out, problem);
        return out;
    };
    int status = freexl_open(path.c_str(), &handle);
    if (status != FREEXL_OK) return fail(FreeXlProblem(status));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail("the workbook is protected by a password");
    unsigned int count = 0;
    if ((status = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) return fail(FreeXlProblem(status));
    PutNumber(out, 0);
    PutNumber(out, count);
    for (unsigned int sheet = 0; sheet < count; ++sheet) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        auto index = static_cast<unsigned short>(sheet);
        if ((status = freexl_get_worksheet_name(handle, index, &name)) != FREEXL_OK ||
            (status = freexl_select_active_worksheet(handle, index)) != FREEXL_OK ||
            (status = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
            return fail(FreeXlProblem(status));
        PutText(out, chart::Utf8ToCp1252(name ? name : ""));
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell{};
                if ((status = freexl_get_cell_value(handle, row, column, &cell)) != FREEXL_OK)
                    return fail(FreeXlProblem(status));
                std::string text = CellTextOf(cell);
                if (text.empty()) continue;
                PutNumber(out, row + 1);
                PutNumber(out, column + 1u);
                PutText(out, text);
                if (out.size() > MaxMessage) return fail("the workbook holds more text than can be imported");
            }
        PutNumber(out, 0);  // row 0 ends the sheet
    }
    freexl_close(handle);
    return out;
}

void WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The child's message, or the reason there is none.
std::string ReadInChild(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) ThrowUnreadable(path, std::string("no pipe to the reader (") + std::strerror(errno) + ")");
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        ThrowUnreadable(path, std::string("the reader cannot start (") + std::strerror(errno) + ")");
    }
    if (child == 0) {
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
        // What the library or a sanitizer says about a bad file is no news to the author: the
        // parent reports the file as damaged.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        close(fds[0]);
        WriteAll(fds[1], ReadAll(path));
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    bool tooLong = false, tooBig = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ReaderSeconds);
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            tooLong = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            tooLong = ready == 0;
            break;
        }
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
        if (message.size() > MaxMessage + 4096) {
            tooBig = true;
            break;
        }
    }
    close(fds[0]);
    if (tooLong || tooBig) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (tooLong) ThrowUnreadable(path, "reading it took longer than " + std::to_string(ReaderSeconds) + " seconds");
    if (tooBig) ThrowUnreadable(path, "it holds more text than can be imported");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ThrowUnreadable(path, "the file is damaged (the reader stopped)");
    return message;
}

class XlsWorkbook : public Workbook {
public:
    explicit XlsWorkbook(const std::string& path) : Workbook(path) {
        std::string bytes = ReadInChild(path);
        try {
            Message message{bytes};
            if (message.number() != 0) ThrowUnreadable(path, message.text());
            std::uint32_t count = message.number();
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string name = message.text();
                SheetCells cells;
                for (std::uint32_t row; (row = message.number()) != 0;) {
                    std::uint32_t column = message.number();
                    cells[CellKey(static_cast<int>(row), static_cast<int>(column))] = {CellValue::Value, message.text()};
                }
                sheets_.push_back(std::make_unique<CellsWorksheet>(std::move(name), std::move(cells)));
            }
        } catch (const PartError& e) {
            ThrowUnreadable(path, e.what());
        }
    }

    int worksheetCount() const override { return static_cast<int>(sheets_.size()); }
    Worksheet& sheetAt(int index) override { return *sheets_[static_cast<std::size_t>(index)]; }
    void close() noexcept override {}

private:
    std::vector<std::unique_ptr<CellsWorksheet>> sheets_;
};

} // namespace

std::unique_ptr<Workbook> OpenXlsWorkbook(const std::string& path) { return std::make_unique<XlsWorkbook>(path); }

} // namespace pv::workbook
