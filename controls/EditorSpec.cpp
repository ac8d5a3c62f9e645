/*
 * Splits a customizer entry at its first comma into a caption and a list of choices, and notes
 * separately whether the entry is disabled.
 */
#include "controls/EditorSpec.h"

namespace pv {

namespace {

const char* const Blanks = " \t";

std::string TrimLeft(const std::string& text) {
    size_t start = text.find_first_not_of(Blanks);
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string TrimRight(const std::string& text) {
    size_t end = text.find_last_not_of(Blanks);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

} // namespace

EditorSpec ParseEditorSpec(const std::string& value) {
    EditorSpec spec;
    spec.disabled = value.find("|DISABLED") != std::string::npos;
    size_t comma = value.find(',');
    if (comma == std::string::npos) {
        spec.caption = Trim(value);
        return spec;
    }
    spec.caption = Trim(value.substr(0, comma));
    std::string choices = Trim(value.substr(comma + 1));
    // The marker is cut off before splitting so that it does not stick to the last choice: "Size,
    // S, M|DISABLED" gives "S" and "M".
    if (size_t mark = choices.find("|DISABLED"); mark != std::string::npos) choices = TrimRight(choices.substr(0, mark));
    if (choices.empty()) return spec;
    size_t start = 0;
    // Pieces before a comma lose only their leading blanks, and empty ones are kept: "A ,,B" gives
    // "A ", "" and "B". The test allows start to equal the size, which happens after a trailing
    // comma.
    while (start <= choices.size()) {
        size_t next = choices.find(',', start);
        std::string piece = TrimLeft(choices.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) {
            piece = TrimRight(piece);
            // A trailing comma adds no piece.
            if (!(start == choices.size() && start > 0)) spec.choices.push_back(piece);
            break;
        }
        spec.choices.push_back(piece);
        start = next + 1;
    }
    return spec;
}

} // namespace pv
