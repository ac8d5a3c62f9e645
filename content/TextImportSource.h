#pragma once
// The bytes of a text file under import. A content document lists every row label before the
// first value, so the converter reads the text from its start once for each part it writes.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace pv::content {

class TextImportSource {
public:
    virtual ~TextImportSource() = default;
    // How many bytes there are to read.
    virtual size_t size() const = 0;
    // What messages call the text: a file's path, or empty.
    virtual std::string name() const { return {}; }
    // Back to the first byte.
    virtual void rewind() = 0;
    // The next bytes, at most `capacity`, into `buffer`; 0 at the end. Throws DtcError when the
    // bytes cannot be read.
    virtual size_t read(char* buffer, size_t capacity) = 0;
};

// Bytes in memory, handed out at most `blockSize` at a time.
class TextMemorySource : public TextImportSource {
public:
    explicit TextMemorySource(std::string_view bytes, size_t blockSize = size_t(-1))
        : bytes_(bytes), blockSize_(blockSize ? blockSize : 1) {}
    size_t size() const override { return bytes_.size(); }
    void rewind() override { offset_ = 0; }
    size_t read(char* buffer, size_t capacity) override {
        size_t n = std::min({capacity, blockSize_, bytes_.size() - offset_});
        std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    size_t blockSize_;
    size_t offset_ = 0;
};

// A file, opened by the constructor (DtcError naming the file when it cannot be). A regular file
// is read in blocks as far as the size it had when opened, so that text appended meanwhile cannot
// make the parts of the document disagree; a pipe, a device or a file that states no size (those
// under /proc) cannot be read twice, so it is copied once, up to `maxSize` bytes, to an unnamed
// file in the temporary folder (TMPDIR or /tmp) and read from there.
class TextFileSource : public TextImportSource {
public:
    explicit TextFileSource(const std::string& path, size_t maxSize = size_t(1) << 30);
    ~TextFileSource() override;
    TextFileSource(const TextFileSource&) = delete;
    TextFileSource& operator=(const TextFileSource&) = delete;

    size_t size() const override { return size_; }
    std::string name() const override { return path_; }
    void rewind() override;
    size_t read(char* buffer, size_t capacity) override;

private:
    void spillToTemporary(size_t maxSize);

    std::string path_;
    int fd_ = -1;
    size_t size_ = 0, offset_ = 0;
};

} // namespace pv::content
