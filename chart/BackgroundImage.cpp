#include "chart/BackgroundImage.h"

#include "base/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pv::chart {

namespace {

// The local file an address names, or nothing when it names none.
std::string localFile(std::string address) {
    if (address.empty() || address.find("$(") != std::string::npos) return {};
    if (address.rfind("file://", 0) == 0) {
        address = address.substr(7);
        // Percent escapes in a file address.
        std::string decoded;
        for (size_t i = 0; i < address.size(); ++i) {
            if (address[i] == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
                decoded += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += address[i];
            }
        }
        return decoded;
    }
    if (address.find("://") != std::string::npos || address.rfind("data:", 0) == 0) return {};
    return address;
}

bool within(const std::filesystem::path& file, const std::string& folder) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error || base.empty()) return false;
    auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return end == base.end();
}

} // namespace

std::string LocalImageFile(const std::string& address, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::string named = localFile(address);
    if (named.empty() || folders.empty()) return {};
    fs::path path(Cp1252ToUtf8(named));
    for (const fs::path& part : path)
        if (part == "..") return {};
    if (path.is_relative()) path = fs::path(folders.front()) / path;
    // Links are followed before the check, so that none leads out of the folders.
    std::error_code error;
    fs::path file = fs::weakly_canonical(path, error);
    if (error) return {};
    for (const std::string& folder : folders)
        if (within(file, folder)) return file.string();
    return {};
}

void DrawBackgroundImage(cairo_t* cr, const std::string& address, const std::vector<std::string>& folders, int width,
                         int height) {
    std::string file = LocalImageFile(address, folders);
    if (file.empty()) return;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        if (w > 0 && h > 0) {
            cairo_save(cr);
            cairo_scale(cr, double(width) / w, double(height) / h);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_surface_destroy(image);
}

} // namespace pv::chart
