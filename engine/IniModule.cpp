#include "engine/IniModule.h"

#include "base/FileIo.h"
#include "base/MiscModule.h"
#include "base/PathCase.h"
#include "base/TextUtil.h"
#include "chart/ChartApplet.h"
#include "engine/TemplateFile.h"
#include "engine/TemplateFileCache.h"
#include "platform/SettingsStore.h"

#include <filesystem>
#include <optional>

namespace pv::IniModule {

namespace {
const char* const CrLf = "\r\n";
} // namespace

std::string GetSettingValue(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return settingsStore().GetSetting(ApplicationName, section, key).value_or(defaultValue);
}

void SaveSettingValue(const std::string& section, const std::string& key, const std::string& value) {
    settingsStore().SaveSetting(ApplicationName, section, key, value);
}

std::string BoolText(bool flag) { return flag ? "true" : "false"; }

bool GetSettingFlag(const std::string& section, const std::string& key, bool defaultFlag) {
    return GetSettingValue(section, key, BoolText(defaultFlag)) == "true";
}

void SaveSettingFlag(const std::string& section, const std::string& key, bool flag) {
    SaveSettingValue(section, key, BoolText(flag));
}

void UseInstallFolder(const std::string& folder) {
    auto overlay = std::make_shared<SettingsOverlay>(currentSettingsStore());
    overlay->setOverride(ApplicationName, "Default", "PATH", folder);
    setSettingsStore(overlay);
}

std::string InstallFolder() { return GetSettingValue("Default", "PATH", ""); }

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

std::vector<std::string> TemplateFolders() {
    return {NativePath(JoinPath(InstallFolder(), "DTC\\")), ModuleFolder(), std::string()};
}

std::string LocateTemplate(const std::string& fileName) {
    auto search = [&fileName]() -> std::string {
        // A full path names its file: put after a folder it would name another one (which may
        // exist), where the system the rule was made for found no file and went on to the path.
        bool fullPath = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
        for (const std::string& folder : fullPath ? std::vector<std::string>{std::string()} : TemplateFolders()) {
            std::string found = ResolvePathNoCase(NativePath(folder + fileName));
            if (!found.empty() && MiscModule::FileExists(found)) return found;
        }
        return {};
    };
    if (TemplateFileCache* cache = TemplateFileCache::active()) return cache->located(fileName, search);
    return search();
}

std::string LocateRuntimeFolder() {
    // An installation folder that is set but lacks the files falls back to the library's own.
    std::string candidates[] = {JoinPath(InstallFolder(), "runtime"), ModuleFolder() + "runtime"};
    if (InstallFolder().empty()) candidates[0].clear();
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        std::string found = ResolvePathNoCase(NativePath(candidate));
        std::error_code ec;
        if (!found.empty() && std::filesystem::is_directory(found, ec)) return found;
    }
    return {};
}

void LoadEngineResources(chart::ChartApplet& engine) { engine.Load(JoinPath(InstallFolder(), "Plotvane3D")); }

namespace {

// Calls `take` for each body line of the named section (every line for an empty name).
template <class Take> void forEachSectionLine(std::string_view bytes, const std::string& sectionName, Take&& take) {
    bool taking = false;
    ForEachTemplateLine(bytes, [&](std::string_view line) {
        if (!sectionName.empty()) {
            if (!line.empty() && line.front() == ';') return;
            if (IsSectionHeader(line)) {
                taking = SectionName(line) == sectionName;
                return;
            }
            if (!taking) return;
        }
        take(line);
    });
}

// The section's lines, each ending in CR LF.
std::string copySection(std::string_view bytes, const std::string& sectionName) {
    // Measured first so that the text is built in one allocation of exactly its size.
    size_t size = 0;
    forEachSectionLine(bytes, sectionName, [&](std::string_view line) { size += line.size() + 2; });
    std::string out;
    out.reserve(size);
    forEachSectionLine(bytes, sectionName, [&](std::string_view line) {
        out.append(line);
        out += CrLf;
    });
    return out;
}

// The stretch of the file that reads exactly as copySection's text: the section's lines follow
// one another with nothing left out between them (comments, other sections) and each ends in
// CR LF. Nothing when there is no such stretch.
std::optional<std::string_view> sectionStretch(std::string_view bytes, const std::string& sectionName) {
    const char* start = nullptr;
    const char* end = nullptr;
    bool whole = true;
    forEachSectionLine(bytes, sectionName, [&](std::string_view line) {
        if (!start) start = end = line.data();
        const char* after = line.data() + line.size();
        whole = whole && line.data() == end && bytes.data() + bytes.size() - after >= 2 && after[0] == '\r' &&
                after[1] == '\n';
        end = after + 2;
    });
    if (!whole) return std::nullopt;
    if (!start) return std::string_view();
    return std::string_view(start, static_cast<size_t>(end - start));
}

} // namespace

std::string MissingTemplateComment(const std::string& fileName) {
    // The comment is read as template text: a name that holds line breaks or references must not
    // turn into directives or expansions of its own.
    std::string name = fileName;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    name = ReplaceAll(ReplaceAll(name, "$(", "\\$("), "#(", "\\#(");
    return "<!-- ERROR: NO TEMPLATE FILE " + name + "-->" + CrLf;
}

SharedText ReadSectionText(const std::string& fileName, const std::string& sectionName) {
    std::string path = LocateTemplate(fileName);
    if (path.empty()) return SharedText::Own(MissingTemplateComment(fileName));
    auto sectionOf = [&sectionName](const std::string& bytes) { return copySection(bytes, sectionName); };
    if (TemplateFileCache* cache = TemplateFileCache::active())
        if (auto text = cache->text(path, sectionName, sectionOf)) return {text, *text};
    auto bytes = std::make_shared<const LargeText>(ReadLargeFileOrThrow(path, "IniModule.ReadSection", MaxTemplateFileSize));
    // Used where it lies when it is most of the file; a small section of a large file is copied
    // out, so that the file's bytes need not stay.
    std::optional<std::string_view> stretch = sectionStretch(bytes->view(), sectionName);
    if (stretch && stretch->size() >= bytes->size() / 2) return {std::move(bytes), *stretch};
    return SharedText::Own(copySection(bytes->view(), sectionName));
}

std::string ReadSection(const std::string& fileName, const std::string& sectionName) {
    return std::string(ReadSectionText(fileName, sectionName).text);
}

std::string ListSections(const std::string& fileName, const std::string& prefix) {
    std::string path = LocateTemplate(fileName);
    if (path.empty()) return {};
    std::string bytes = ReadFileOrThrow(path, "IniModule.ListSections", MaxTemplateFileSize);

    const std::string opening = "[" + prefix;
    std::string out;
    bool first = true;
    ForEachTemplateLine(bytes, [&](std::string_view line) {
        if (!line.starts_with(opening)) return;  // also passes over ";" comments
        std::string_view trimmed = TrimSpaces(line);
        // Everything after the prefix but the last character: the closing bracket, or whatever stands last.
        std::string_view name;
        if (trimmed.size() > opening.size()) name = trimmed.substr(opening.size(), trimmed.size() - opening.size() - 1);
        if (!first) out += ',';
        out.append(name);
        first = false;
    });
    return out;
}

void ReplaceSection(const std::string& fileName, const std::string& sectionName, const std::string& newBody) {
    std::string path = LocateTemplate(fileName);
    if (path.empty()) return;
    std::string bytes = ReadFileOrThrow(path, "IniModule.ReplaceSection", MaxTemplateFileSize);

    std::string out;
    out.reserve(bytes.size() + newBody.size() + 2);
    bool inWanted = false;
    ForEachTemplateLine(bytes, [&](std::string_view line) {
        if (IsSectionHeader(line)) {
            inWanted = SectionName(line) == sectionName;
            out.append(line);
            out += CrLf;
            if (inWanted) out += newBody + CrLf;
        } else if (!inWanted) {
            out.append(line);
            out += CrLf;
        }
    });
    WriteFileAtomically(path, out, "IniModule.ReplaceSection");
}

} // namespace pv::IniModule
