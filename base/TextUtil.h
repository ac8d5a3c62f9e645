#pragma once
// Byte-text helpers shared by the engine. Text is bytes in the single-byte code page
// (Windows-1252); every byte that is no character of interest passes through.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// Replaces every occurrence of `find` (exact comparison); an empty `find` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// The texts one after the other, `separator` between each two ("A, B, C").
std::string JoinTexts(const std::vector<std::string>& texts, std::string_view separator = ", ");

// Removes surrounding space characters (spaces only, as the platform's trim does). Inline: the
// processor trims every line and reference it reads.
inline std::string_view TrimLeftSpaces(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}
inline std::string_view TrimSpaces(std::string_view text) {
    text = TrimLeftSpaces(text);
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

// Writes every character that the table names as its replacement; the rest as it stands.
struct CharEscape {
    char character;
    std::string_view replacement;
};
std::string EscapeEach(std::string_view text, std::initializer_list<CharEscape> table);

// ASCII letters only: for names and markup, which compare without regard to case the same way
// whatever the code page.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Every letter of the code page that has a partner of the other case within it: ASCII, the
// accented letters from 0xC0 up, and Š Œ Ž Ÿ. Letters whose partner the code page lacks (ß, µ, ƒ)
// stay as they are, so the length never changes.
std::string CodePageLower(std::string_view text);
std::string CodePageUpper(std::string_view text);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
// Every byte as two hexadecimal digits, upper case unless `lowerCase`.
std::string ToHex(std::string_view bytes, bool lowerCase = false);
// Bytes from pairs of hexadecimal digits (either case); nothing for anything else.
std::optional<std::string> FromHex(std::string_view hex);

// Bytes of a large text (a template file, a run's output) in memory of their own. Fresh memory
// costs a page fault for every 4 KiB first written, and for texts of megabytes those faults cost
// more than the work done on the text; so from 1 MiB up the memory is taken in huge pages of 2 MiB
// where the system offers them (one fault each): every whole 2 MiB stretch, and a last part of
// one from 1 MiB up. Smaller texts and smaller last parts take ordinary memory.
class LargeText {
public:
    LargeText() = default;
    // Room for `capacity` bytes (from 1 MiB up rounded up to whole huge pages); throws
    // std::bad_alloc when there is no memory.
    explicit LargeText(size_t capacity);
    ~LargeText();
    LargeText(LargeText&& other) noexcept;
    LargeText& operator=(LargeText&& other) noexcept;
    LargeText(const LargeText&) = delete;
    LargeText& operator=(const LargeText&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    size_t room() const { return capacity_ - size_; }
    std::string_view view() const { return {data_, size_}; }
    // Within the capacity: appending more than the room, or a size beyond it, is a fault.
    void append(std::string_view text);
    void setSize(size_t size) { size_ = size; }

private:
    void release();

    char* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
    size_t mapped_ = 0;  // the mapping behind huge-page memory; 0 for ordinary memory
    char* mapping_ = nullptr;
};

} // namespace pv
