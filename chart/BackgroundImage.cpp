/*
 * Finds the local PNG that belongs behind a chart and paints it stretched over the whole drawing.
 * LocalImageFile reduces the address to a path and has it matched against the given folders, and
 * what comes back is the file cairo opens. An empty string at either stage means there is no
 * image, and the drawing is then left as it was.
 */
#include "chart/BackgroundImage.h"

#include "base/ConfinedFiles.h"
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
            // Two hex digits must follow the percent sign, so "%20" becomes a space while the sign
            // in "50%" stays as it is.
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

} // namespace

std::string LocalImageFile(const std::string& address, const std::vector<std::string>& folders) {
    std::string named = localFile(address);
    if (named.empty()) return {};
    return FileWithinFolders(std::filesystem::path(Cp1252ToUtf8(named)), folders);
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
            // A 200 by 100 image on a 400 by 300 drawing is scaled by 2 and 3. The scale must come
            // before the source is set, since cairo fixes the source to the matrix of that moment.
            cairo_scale(cr, double(width) / w, double(height) / h);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    // A failed load also yields a surface object, so this runs in either case.
    cairo_surface_destroy(image);
}

} // namespace pv::chart
