#pragma once
// Generated text that a run writing its output straight on (IniSection::WriteContents) need not
// keep in memory: an unnamed file in the temporary folder, gone when closed, holding the text's
// beginning while the run goes on. As with text in memory, nothing of it is written out when the
// run fails.

#include <functional>
#include <memory>
#include <string_view>

namespace pv {

class OutputSpill {
public:
    // A new file in TMPDIR (or /tmp); null when none can be made, and the text stays in memory.
    static std::unique_ptr<OutputSpill> Create();
    ~OutputSpill();
    OutputSpill(const OutputSpill&) = delete;
    OutputSpill& operator=(const OutputSpill&) = delete;

    // Appends the text; false when the file cannot take all of it (a full disk), which is then
    // left as it was and the caller keeps the text.
    bool append(std::string_view text);
    size_t size() const { return size_; }
    // Hands the text to `write` in pieces, in order. Throws DtcError when it cannot be read back.
    void writeTo(const std::function<void(std::string_view piece)>& write) const;

private:
    explicit OutputSpill(int fd) : fd_(fd) {}

    int fd_;
    size_t size_ = 0;
};

} // namespace pv
