/*
 * Encodes a drawn chart in the chosen format, then hands the bytes out as signed values or puts
 * them in a file. Both ways go through encode, so the format set last decides what either one
 * yields.
 */
#include "chart/ImageWriter.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "chart/ChartDrawing.h"


namespace pv::chart {

void ImImageWriter::setImageFormat(const std::string& format) {
    std::string upper = AsciiUpper(format);
    if (upper != "PNG" && upper != "SVG")
        throw DtcError(ErrInvalidArgument, "Unknown image format \"" + format + "\" (PNG or SVG)", "ImImageWriter");
    // Set only after the check, so a refused name leaves the earlier format in force.
    format_ = upper;
}

std::string ImImageWriter::encode(const ChartImage& image) const { return Drawing().encode(image, format_); }

std::vector<int8_t> ImImageWriter::GetBytes(const ChartImage& image) const {
    std::string bytes = encode(image);
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

void ImImageWriter::SaveToFile(const ChartImage& image, const std::string& fileName) const {
    WriteFileAtomically(fileName, encode(image), "ImImageWriter.SaveToFile", Durability::Unflushed,
                        Replacing::Output);
}

} // namespace pv::chart
