// A background image named by a chart's style is read only from the folders the page allows.

#include "chart/BackgroundImage.h"
#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "support/TestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace pv::chart;

namespace {

// Writes an 8 by 8 picture of solid red, so that painting it behind a chart is sure to change the
// chart's bytes.
void WritePng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

// Lays out one image in each of two folders that can be allowed, one outside both, and a link
// inside the site that leads to the outside one.
struct Folders {
    Folders() {
        namespace fs = std::filesystem;
        fs::create_directories(site + "/img");
        fs::create_directories(install);
        WritePng(site + "/img/bg.png");
        WritePng(install + "/bg.png");
        WritePng(dir.file("private.png"));
        fs::create_symlink(dir.file("private.png"), site + "/img/link.png");
    }
    // Must stay declared before site and install: members are initialised in this order, and both
    // paths are built from dir.
    pvtest::TempDir dir;
    std::string site = dir.file("site"), install = dir.file("install");
};

} // namespace

// A relative address is found under the page's folder, and "%67" is decoded to "g". A ".." step is
// refused even where it leads back inside, as in "img/../img/bg.png".
TEST(BackgroundImage, OnlyFilesInsideThePagesFolderOrTheInstallationAreRead) {
    Folders f;
    const std::vector<std::string> folders{f.site, f.install};
    // The expected path is canonical because the result has its links resolved, and the temporary
    // folder may itself lie behind one.
    const std::string inside = std::filesystem::canonical(f.site + "/img/bg.png").string();
    const struct {
        std::string address, read;
    } cases[] = {
        {"img/bg.png", inside},
        {"./img/bg.png", inside},
        {"file://" + f.site + "/img/b%67.png", inside},
        {f.install + "/bg.png", std::filesystem::canonical(f.install + "/bg.png").string()},
        {"../private.png", ""},
        {"img/../img/bg.png", ""},
        {f.dir.file("private.png"), ""},
        {"file://" + f.dir.file("private.png"), ""},
        {"/etc/passwd", ""},
        {"img/link.png", ""},  // a link that leads out of the folder
        {"https://example.com/bg.png", ""},
        {"$(BGIMAGE)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalImageFile(c.address, folders), c.read) << c.address;
    EXPECT_EQ(LocalImageFile("img/bg.png", {}), "") << "no folders, no local file";
}

TEST(BackgroundImage, AFileOutsideTheFoldersIsNotPainted) {
    Folders f;
    // Each call uses a new engine, so two results can differ only through the address.
    auto draw = [&](const std::string& address) {
        ChartApplet engine;
        engine.setXmlStyle("<XML><CHART CLASS=\"BAR CHART\"/><STYLES BackgroundImage=\"" + address + "\"/></>");
        engine.setImageFolders({f.site});
        return ImImageWriter().encode(*engine.getChartImage());
    };
    const std::string plain = draw("");
    // Proves that an allowed image does change the bytes; without this the equalities below would
    // hold even if no image were ever painted.
    EXPECT_NE(draw("img/bg.png"), plain);
    EXPECT_EQ(draw(f.dir.file("private.png")), plain);
    EXPECT_EQ(draw("../private.png"), plain);
}
