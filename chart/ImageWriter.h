#pragma once
// The image writer: encodes a drawn chart as "PNG" or "SVG" (names compare without regard to case).

#include "chart/ChartImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pv::chart {

class ImImageWriter {
public:
    static constexpr const char* ClassId = "TWImageServer.ImImageWriter";

    // Throws DtcError for a format the writer does not know.
    void setImageFormat(const std::string& format);
    const std::string& imageFormat() const { return format_; }

    // The encoded image as signed byte values (a value v below 0 stands for v + 256).
    std::vector<int8_t> GetBytes(const ChartImage& image) const;
    // Writes the encoded image to a temporary file beside the target and renames it into place.
    void SaveToFile(const ChartImage& image, const std::string& fileName) const;

    std::string encode(const ChartImage& image) const;

private:
    std::string format_ = "PNG";
};

} // namespace pv::chart
