#include "controls/page/ChartImages.h"

#include "base/Cp1252.h"
#include "base/FileIo.h"
#include "base/TemporaryFiles.h"
#include "base/TextUtil.h"
#include "controls/page/ControlClasses.h"
#include "engine/IniModule.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace pv::page {

namespace {

const char* const ImageInfix = ".chart.";

// A file name as a relative URL: every byte but the unreserved ones percent-encoded.
std::string urlOf(const std::string& fileName) {
    static const char* hex = "0123456789ABCDEF";
    std::string url;
    for (unsigned char c : fileName) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            url += char(c);
        else
            url += {'%', hex[c >> 4], hex[c & 15]};
    }
    return url;
}

std::string folderOf(const std::string& pagePath) {
    std::filesystem::path folder = std::filesystem::path(pagePath).parent_path();
    return folder.empty() ? "." : folder.string();
}

// Clipped to nothing on screen, read by screen readers (the browser run-time's table does the same).
// A page whose stylesheet hides ".pv-data" so (new pages) gets the class alone: a style attribute is
// what a strict content security policy refuses and validators warn of.
const char* const HiddenStyle =
    "position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;overflow:hidden;"
    "clip:rect(0 0 0 0);white-space:nowrap";

std::string dataTable(const chart::ChartDescription& description, bool pageHidesData) {
    if (description.rows.empty()) return {};
    std::string table = pageHidesData ? "<table class=\"pv-table pv-data\">"
                                      : "<table class=\"pv-table\" style=\"" + std::string(HiddenStyle) + "\">";
    table += "<caption>" + chart::HtmlEscaped(description.name) + "</caption>\r\n<thead><tr>";
    for (const std::string& head : description.head) table += "<th scope=\"col\">" + chart::HtmlEscaped(head) + "</th>";
    table += "</tr></thead>\r\n<tbody>\r\n";
    for (const auto& row : description.rows) {
        table += "<tr>";
        for (size_t i = 0; i < row.size(); ++i)
            table += i ? "<td>" + chart::HtmlEscaped(row[i]) + "</td>" : "<th scope=\"row\">" + chart::HtmlEscaped(row[i]) + "</th>";
        table += "</tr>\r\n";
    }
    return table + "</tbody></table>\r\n";
}

} // namespace

std::string ChartImageText(ChartDTC& chart, const std::string& id, const std::string& imageUrl, bool pageHidesData) {
    // A click goes where the browser run-time sends it: the event's address when it is checked.
    bool linked = !TrimSpaces(chart.GetProperty("OnClickChecked")).empty() && !chart.GetProperty("OnClickSource").empty();
    std::string href = linked ? chart.GetProperty("OnClickSource") : "";
    std::string target = linked ? chart.GetProperty("OnClickTarget") : "";
    chart::ChartDescription description = chart.Describe();
    // HTML5 as pages write it: lower case, every attribute quoted, no border or name on the image.
    std::string tag;
    if (!href.empty()) tag = "<map name=\"" + id + "_map\">\r\n" + chart.ImageMapAreas(href, target) + "</map>\r\n";
    tag += "<img src=\"" + chart::HtmlEscaped(imageUrl) + "\" id=\"" + id + "\" alt=\"" +
           chart::HtmlEscaped(description.name) + "\"";
    if (!href.empty()) tag += " usemap=\"#" + id + "_map\"";
    return tag + ">\r\n" + dataTable(description, pageHidesData);
}

bool HidesDataTables(std::string_view page) { return page.find(".pv-data") != std::string_view::npos; }

std::vector<std::string> ImageFoldersOf(const std::string& pagePath) { return {folderOf(pagePath), IniModule::InstallFolder()}; }

PageImages::PageImages(const std::string& pagePath, const std::string& sourcePage)
    : pageName_(std::filesystem::path(pagePath).filename().string()),
      oldPrefix_(std::filesystem::path(pagePath).stem().string()),
      imageFolders_(ImageFoldersOf(sourcePage.empty() ? pagePath : sourcePage)) {}

void PageImages::prepare(ChartDTC& chart, const std::string& id) {
    prepared_.insert(id);
    if (!chart.ShowsAsImage()) {
        chart.SetImageTag({});
        return;
    }
    if (chart::ChartApplet* engine = chart.getChart()) engine->setImageFolders(imageFolders_);
    // A picture served from elsewhere is not written here.
    std::string url = chart.GetProperty("IMAGEURL");
    if (url.empty()) {
        std::string format = AsciiUpper(chart.GetProperty("IMAGEFORMAT")) == "SVG" ? "SVG" : "PNG";
        std::string fileName = pageName_ + "." + id + ImageInfix + AsciiLower(format);
        std::vector<uint8_t> bytes = chart.GetImageBytes(format);
        images_.push_back({fileName, std::string(bytes.begin(), bytes.end())});
        url = urlOf(fileName);
    }
    chart.SetImageTag(ChartImageText(chart, id, url, hidesData_));
}

std::vector<std::string> PageImages::fileNames() const {
    std::vector<std::string> names;
    for (const Image& image : images_) names.push_back(image.fileName);
    return names;
}

std::optional<PageImages::Picture> PageImages::pictureOf(std::string_view name) const {
    for (const std::string* prefix : {&pageName_, &oldPrefix_}) {
        // A control name holds no dot, so another page's pictures ("a.b.ID" beside "a") never match.
        if (name.size() <= prefix->size() || !name.starts_with(*prefix) || name[prefix->size()] != '.')
            continue;
        std::string_view rest = name.substr(prefix->size() + 1);
        size_t infix = rest.rfind(ImageInfix);
        if (infix == std::string_view::npos) continue;
        std::string_view extension = rest.substr(infix + std::string_view(ImageInfix).size());
        std::string id(rest.substr(0, infix));
        if ((extension == "png" || extension == "svg") && IsControlName(id)) return Picture{*prefix, id};
    }
    return std::nullopt;
}

void PageImages::write(const std::string& pagePath, bool wholePage, bool removeStale) const {
    namespace fs = std::filesystem;
    std::string folder = folderOf(pagePath);
    std::set<std::string> kept;
    for (const Image& image : images_) {
        WriteFileAtomically(folder + "/" + image.fileName, image.bytes, "page", Durability::Flushed);
        kept.insert(image.fileName);
    }
    // Left by a write that was killed: nobody's picture, whichever chart it was for.
    RemoveStaleTemporaries(folder, [&](std::string_view target) { return pictureOf(target).has_value(); });
    if (!removeStale) return;

    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // A picture "A.ID.chart.png" is of the page named A, or of a page whose name without its
    // extension is A (the naming pictures had before: "p.C1.chart.png" of both "p.html" and
    // "p.htm"). It goes only when no file but this page could be that page: another page's
    // picture is never taken for a stale one.
    std::set<std::string> othersOwning;
    for (const std::string& name : names) {
        if (name == pageName_) continue;
        othersOwning.insert(name);
        othersOwning.insert(fs::path(name).stem().string());
    }
    for (const std::string& name : names) {
        std::optional<Picture> picture = pictureOf(name);
        if (!picture || kept.count(name) || othersOwning.count(picture->prefix)) continue;
        if (!wholePage && !prepared_.count(picture->id)) continue;
        std::error_code ignored;
        fs::remove(fs::path(folder) / name, ignored);
    }
}

} // namespace pv::page
