#pragma once
// Charts a page shows as pictures (ChartDTC::ShowsAsImage): each chart's image is written beside
// the page as "PAGE.ID.chart.png", PAGE being the page's whole file name ("p.html.C1.chart.png";
// ".chart.svg" when the chart's "IMAGEFORMAT" is "SVG"), and its run-time text is the image tag
// with its map and a description for readers who cannot see it. A chart whose "IMAGEURL" is set
// shows the picture at that address, and none is written.
// Images of this naming whose chart is no longer shown as a picture, or no longer there, are
// removed when the page is written, and so are those of the naming before, the page's name
// without its extension ("p.C1.chart.png"), unless another file beside it may be their page;
// other files are never touched.

#include "controls/ChartDTC.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pv::page {

// Where a chart of the page may read a local background image from: the page's folder and below,
// and the installation folder.
std::vector<std::string> ImageFoldersOf(const std::string& pagePath);

class PageImages {
public:
    // `pagePath` names the images (its file name). A page rendered into another folder than its
    // own (a preview) gives its own page as `sourcePage`: its charts' relative addresses (a
    // background image, a database file) start at that page's folder.
    explicit PageImages(const std::string& pagePath = {}, const std::string& sourcePage = {});

    // Before the chart's run-time text is made: for a chart shown as a picture, draws the image,
    // keeps it to be written and gives the chart its picture form; for the script form, clears it.
    void prepare(ChartDTC& chart, const std::string& id);

    // Writes the kept images beside `pagePath`, each whole or not at all, and removes the page's
    // images that are no longer shown: of every chart when `wholePage`, else of the charts
    // prepared; none when `removeStale` is false. Throws DtcError when an image cannot be written.
    void write(const std::string& pagePath, bool wholePage, bool removeStale = true) const;

    // The images kept so far, by file name.
    std::vector<std::string> fileNames() const;
    // The page's folder (where its charts' relative addresses start).
    const std::string& pageFolder() const { return imageFolders_.front(); }
    // Whether the page's stylesheet hides pictures' data tables (HidesDataTables).
    void setPageHidesData(bool hides) { hidesData_ = hides; }

private:
    struct Image {
        std::string fileName, bytes;
    };
    // A file name read as a picture of this page: the page name it starts with, and the chart's.
    struct Picture {
        std::string prefix, id;
    };
    std::optional<Picture> pictureOf(std::string_view fileName) const;

    std::string pageName_;
    std::string oldPrefix_; // the name without its extension, as pictures were named before
    std::vector<std::string> imageFolders_;
    std::vector<Image> images_;
    std::set<std::string> prepared_;
    bool hidesData_ = false;
};

// The picture form's text: the image tag with its map when the chart's click goes somewhere (the
// pieces of ChartDTC::GetImageTag, in HTML5's lower case), an ALT text naming the chart, and the
// chart's data as a visually hidden table: by the class "pv-data" when `pageHidesData`, else by
// a style attribute.
std::string ChartImageText(ChartDTC& chart, const std::string& id, const std::string& imageUrl, bool pageHidesData = false);
// Whether a page's text has a rule for ".pv-data", which new pages' stylesheets hide such tables by.
bool HidesDataTables(std::string_view page);

} // namespace pv::page
