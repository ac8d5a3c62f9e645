#pragma once
// Where a document goes as it is produced: a string, standard output, a file.

#include <string>
#include <string_view>

namespace pv::content {

class DocumentSink {
public:
    virtual ~DocumentSink() = default;
    // The next bytes of the document, in large blocks. Throws DtcError when they cannot be taken.
    virtual void write(std::string_view bytes) = 0;
};

// Collects the whole document in a string.
class StringSink : public DocumentSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    void write(std::string_view bytes) override { text_.append(bytes); }

private:
    std::string& text_;
};

} // namespace pv::content
