#pragma once
// Template files and per-user settings: free functions without state. Settings live under the
// application "PlotvaneDTC"; template files are found in the installation's "DTC" folder, beside
// the library, or by their own name.

#include "base/ModuleFolder.h"
#include "engine/SharedText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pv::chart {
class ChartApplet;
}

namespace pv::IniModule {

inline constexpr const char* ApplicationName = "PlotvaneDTC";

std::string GetSettingValue(const std::string& section, const std::string& key, const std::string& defaultValue);
void SaveSettingValue(const std::string& section, const std::string& key, const std::string& value);
std::string BoolText(bool flag);
bool GetSettingFlag(const std::string& section, const std::string& key, bool defaultFlag);
void SaveSettingFlag(const std::string& section, const std::string& key, bool flag);

// The installation folder (section "Default", key "PATH"); empty when not set.
std::string InstallFolder();
// Makes `folder` the installation folder for the rest of the run, over the stored setting (a
// program's --install); saving settings still reaches the store.
void UseInstallFolder(const std::string& folder);

std::string JoinPath(const std::string& folder, const std::string& name);
using ::pv::ModuleFolder;

// Template files larger than this are refused (devices and /proc files may never end).
inline constexpr size_t MaxTemplateFileSize = size_t(64) << 20;

// The folders a template file is looked for in, in order, each ending with its separator (native
// separators): the installation's "DTC" folder ("DTC/" relative to the current folder when no
// installation folder is set), the library's own folder, and the current folder (empty text).
std::vector<std::string> TemplateFolders();
std::string LocateTemplate(const std::string& fileName);
// The text a template file that cannot be found gives in place of a section.
std::string MissingTemplateComment(const std::string& fileName);
std::string ReadSection(const std::string& fileName, const std::string& sectionName);
// The same text, shared: often a stretch of the file's bytes, used where it lies.
SharedText ReadSectionText(const std::string& fileName, const std::string& sectionName);
std::string ListSections(const std::string& fileName, const std::string& prefix);
void ReplaceSection(const std::string& fileName, const std::string& sectionName, const std::string& newBody);

// The folder of the chart run-time files: the installation's "runtime" subfolder, else a
// "runtime" folder beside the library; empty when neither exists.
std::string LocateRuntimeFolder();
// Has the chart engine load its resources from the installation folder ("Plotvane3D" in it).
void LoadEngineResources(chart::ChartApplet& engine);

} // namespace pv::IniModule

#include "engine/Dictionary.h"

namespace pv::IniModule {

// Runs the section once on a fresh processor, started with a copy of the initial variables
// (empty values are not copied), and returns the variables it ends with.
DictionaryRef LoadSectionVariables(const std::string& fileName, const std::string& sectionName,
                                   const Dictionary* initial = nullptr);
// The value of one variable after running the section as LoadSectionVariables does.
std::string LookupSectionValue(const std::string& fileName, const std::string& sectionName,
                               const std::string& variableName, const Dictionary* initial = nullptr);

} // namespace pv::IniModule
