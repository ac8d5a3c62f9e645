#include "base/TextUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace pv {

std::string JoinTexts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    return joined;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit; (hit = text.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
        out.append(text, pos, hit - pos);
        out.append(replacement);
    }
    out.append(text, pos);
    return out;
}

std::string EscapeEach(std::string_view text, std::initializer_list<CharEscape> table) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        const CharEscape* found = nullptr;
        for (const CharEscape& escape : table)
            if (escape.character == c) found = &escape;
        if (found)
            out += found->replacement;
        else
            out += c;
    }
    return out;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

namespace {

// Upper-case bytes of the code page beyond ASCII, each with its lower-case partner.
struct CasePair {
    unsigned char upper, lower;
};
constexpr CasePair HighCasePairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

unsigned char lowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // À..Þ without × (0xD7) map to à..þ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    for (const CasePair& pair : HighCasePairs)
        if (c == pair.upper) return pair.lower;
    return c;
}

unsigned char upperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // à..þ without ÷ (0xF7) map to À..Þ; ß (0xDF) has no partner here.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    for (const CasePair& pair : HighCasePairs)
        if (c == pair.lower) return pair.upper;
    return c;
}

template <class Map> std::string mapBytes(std::string_view text, Map map) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string CodePageLower(std::string_view text) { return mapBytes(text, lowerByte); }
std::string CodePageUpper(std::string_view text) { return mapBytes(text, upperByte); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ToHex(std::string_view bytes, bool lowerCase) {
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        int hi = HexDigitValue(hex[2 * i]), lo = HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

namespace {
constexpr size_t HugePage = size_t(2) << 20;
// From here on a huge page costs less time than the ordinary pages it replaces, and little memory
// beyond what they would take.
constexpr size_t HugePagesFrom = size_t(1) << 20;
} // namespace

LargeText::LargeText(size_t capacity) {
    if (capacity < HugePagesFrom) {
        data_ = static_cast<char*>(std::malloc(capacity ? capacity : 1));
        if (!data_) throw std::bad_alloc();
        capacity_ = capacity;
        return;
    }
    // Mapped one huge page larger than asked, so that the text can start on a huge-page boundary;
    // the bytes before it are never touched and cost nothing.
    capacity_ = (capacity + HugePage - 1) / HugePage * HugePage;
    mapped_ = capacity_ + HugePage;
    void* mapping = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        mapped_ = capacity_ = 0;
        throw std::bad_alloc();
    }
    mapping_ = static_cast<char*>(mapping);
    auto address = reinterpret_cast<uintptr_t>(mapping_);
    data_ = mapping_ + ((HugePage - address % HugePage) % HugePage);
    // Huge pages for the whole 2 MiB stretches asked for, and for the last part stretch when it is
    // large enough to be worth one: a text of 2.4 MiB then takes 2.4 MiB, not 4.
    size_t advised = capacity / HugePage * HugePage;
    if (capacity - advised >= HugePagesFrom) advised += HugePage;
    if (advised) ::madvise(data_, advised, MADV_HUGEPAGE);  // only advice: without huge pages it works as well
}

LargeText::~LargeText() { release(); }

LargeText::LargeText(LargeText&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_), mapped_(other.mapped_),
      mapping_(other.mapping_) {
    other.data_ = other.mapping_ = nullptr;
    other.size_ = other.capacity_ = other.mapped_ = 0;
}

LargeText& LargeText::operator=(LargeText&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        mapped_ = other.mapped_;
        mapping_ = other.mapping_;
        other.data_ = other.mapping_ = nullptr;
        other.size_ = other.capacity_ = other.mapped_ = 0;
    }
    return *this;
}

void LargeText::release() {
    if (mapped_)
        ::munmap(mapping_, mapped_);
    else
        std::free(data_);
    data_ = mapping_ = nullptr;
    size_ = capacity_ = mapped_ = 0;
}

void LargeText::append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
}

} // namespace pv
