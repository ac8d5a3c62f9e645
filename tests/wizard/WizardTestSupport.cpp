/*
 * Gives each wizard test its own disk state: a temporary folder that is removed with its owner,
 * and on top of it private settings and a small installation with an empty web. The file helpers
 * work on raw bytes and throw when a file cannot be opened, so a broken setup stops the test
 * instead of passing unnoticed. ScopedSettings changes an environment variable of the whole
 * process, so its objects must end in the reverse order of their creation for the old value to
 * return.
 */
#include "WizardTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace wizardtest {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so the pattern must be a writable string, and it holds
    // the final path afterwards.
    std::string pattern = (fs::temp_directory_path() / "pvw3d-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

// Rights are added to a folder before the iterator steps into it, which is what lets the walk go
// on. Links are skipped because changing rights through one would affect its target. Errors are
// not reported.
TempDir::~TempDir() {
    std::error_code ec;
    // Tests make folders unwritable; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink() && it->is_directory())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    // For an empty file this insertion sets the fail state of the target stream, but the result is
    // still the empty string.
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> entries;
    // The walk does not enter linked folders, and such a link is listed without the final "/". The
    // order of the walk is unspecified, hence the sort.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string relative = entry.path().lexically_relative(folder).string();
        entries.push_back(entry.is_directory() && !entry.is_symlink() ? relative + "/" : relative);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

ScopedSettings::ScopedSettings() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        old_ = old;
        // Tells a variable that was set but empty from one that was not set, so that the
        // destructor restores either state.
        hadOld_ = true;
    }
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
}

ScopedSettings::~ScopedSettings() {
    if (hadOld_)
        ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Appends a section header with each call and never replaces, so setting the same key twice leaves
// both lines in the file.
void ScopedSettings::set(const std::string& section, const std::string& key, const std::string& value) {
    std::string file = dir_.path() + "/PlotvaneDTC/settings.ini";
    std::string text = Exists(file) ? ReadFile(file) : std::string();
    WriteFile(file, text + "[" + section + "]\n" + key + "=" + value + "\n");
}

const char* const FixtureFileList = "; a fixture\r\n"
                                    "[info]\r\n"
                                    "WEB0=Run-time only;Just the run-time.\r\n"
                                    "WEB1=Run-time and samples;The run-time and the sample pages.\r\n"
                                    "\r\n"
                                    "[FileList0]\r\n"
                                    "$(ROOT)\\runtime\\*.js=$(BASE)/plotvane/*.js\r\n"
                                    "\r\n"
                                    "[FileList1]\r\n"
                                    "$(ROOT)\\runtime\\*.js=$(BASE)/plotvane/*.js\r\n"
                                    "; the pages\r\n"
                                    "$(ROOT)\\samples\\*.html=$(BASE)/*.html\r\n";

// The paths are built from dir, which must therefore stay declared before them. The exchange file
// is only named here; exchange() writes it.
Fixture::Fixture()
    : install(dir.file("install")), web(dir.file("web")), fileList(dir.file("install/Plotvane3D.inf")),
      exchangeFile(dir.file("exchange.ini")) {
    WriteFile(install + "/runtime/plotvane.js", "// run-time\n");
    WriteFile(install + "/samples/index.html", "<p>index</p>\n");
    WriteFile(install + "/samples/bar.html", "<p>bar</p>\n");
    WriteFile(fileList, FixtureFileList);
    fs::create_directories(web);
}

std::string Fixture::exchange(const std::string& inputLines) {
    WriteFile(exchangeFile, "[Input]\r\n" + inputLines);
    return exchangeFile;
}

} // namespace wizardtest
