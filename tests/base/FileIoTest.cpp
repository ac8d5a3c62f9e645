#include "base/DtcError.h"
#include "base/FileIo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;
using pvtest::ListFolder;
using pvtest::ReadFile;
using pvtest::WriteFile;

namespace {

void writeDocument(const std::string& path, const std::string& bytes) {
    pv::WriteFileAtomically(path, bytes, "test", pv::Durability::Flushed, pv::Replacing::Document);
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const pv::DtcError& e) {
        return e.description();
    }
    return "(no error)";
}

void age(const std::string& path, int seconds) {
    timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

} // namespace

TEST(AtomicWrite, WritesThroughSymbolicLinksToTheRealFile) {
    pvtest::TempDir dir;
    WriteFile(dir.file("real/page.html"), "old");
    fs::create_directories(dir.file("links"));
    fs::create_symlink("../real/page.html", dir.file("links/relative.html"));
    fs::create_symlink(dir.file("links/relative.html"), dir.file("links/chain.html"));
    fs::create_symlink("missing.html", dir.file("real/dangling.html"));

    writeDocument(dir.file("links/chain.html"), "new");
    EXPECT_EQ(ReadFile(dir.file("real/page.html")), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("links/chain.html")));
    EXPECT_TRUE(fs::is_symlink(dir.file("links/relative.html")));
    // The temporary file went beside the real file and was renamed there: nothing left anywhere.
    EXPECT_EQ(ListFolder(dir.file("links")), (std::vector<std::string>{"chain.html", "relative.html"}));

    // A link to a missing file makes that file.
    writeDocument(dir.file("real/dangling.html"), "made");
    EXPECT_TRUE(fs::is_symlink(dir.file("real/dangling.html")));
    EXPECT_EQ(ReadFile(dir.file("real/missing.html")), "made");
    EXPECT_EQ(ListFolder(dir.file("real")),
              (std::vector<std::string>{"dangling.html", "missing.html", "page.html"}));

    fs::create_symlink("loop-b", dir.file("loop-a"));
    fs::create_symlink("loop-a", dir.file("loop-b"));
    EXPECT_NE(errorOf([&] { writeDocument(dir.file("loop-a"), "x"); }).find("loop-a"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir.file("loop-a")));
}

// Refused files are left exactly as they were, the reason named.
TEST(AtomicWrite, RefusesReadOnlyAndHardLinkedFiles) {
    pvtest::TempDir dir;
    WriteFile(dir.file("readonly.html"), "keep");
    ::chmod(dir.file("readonly.html").c_str(), 0444);
    WriteFile(dir.file("linked.html"), "keep");
    fs::create_hard_link(dir.file("linked.html"), dir.file("other-name.html"));
    fs::create_symlink("readonly.html", dir.file("link-to-readonly.html"));
    struct Case {
        std::string file, message;
    } cases[] = {
        {"readonly.html", "\"" + dir.file("readonly.html") + "\": the file is read-only (mode 0444)"},
        {"link-to-readonly.html", "\"" + dir.file("link-to-readonly.html") + "\" (a link to \"" +
                                      dir.file("readonly.html") + "\"): the file is read-only (mode 0444)"},
        {"linked.html", "the file has 2 hard links"},
    };
    for (const Case& c : cases) {
        std::string message = errorOf([&] { writeDocument(dir.file(c.file), "new"); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFile(dir.file("readonly.html")), "keep");
    EXPECT_EQ(ReadFile(dir.file("linked.html")), "keep");
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"link-to-readonly.html", "linked.html",
                                                                "other-name.html", "readonly.html"}));
}

TEST(AtomicWrite, AnotherUsersFileStaysTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    pvtest::TempDir dir;
    WriteFile(dir.file("theirs.html"), "old");
    ASSERT_EQ(::chown(dir.file("theirs.html").c_str(), 4321, 4322), 0);
    ::chmod(dir.file("theirs.html").c_str(), 0640);
    writeDocument(dir.file("theirs.html"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("theirs.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(dir.file("theirs.html")), "new");
}

// Temporary files a killed write left behind go at the next write of the same file, once they
// are a minute old and nobody holds them.
TEST(AtomicWrite, RemovesTemporaryFilesLeftBehindByEarlierWrites) {
    pvtest::TempDir dir;
    WriteFile(dir.file("page.html"), "old");
    struct Left {
        std::string name;
        int ageSeconds;
        bool held, stays;
    } left[] = {
        {".page.html.tmp-Ab3xYz", 120, false, false}, {".page.html.tmp-000000", 3600, false, false},
        {".page.html.tmp-Fresh1", 5, false, true},    // may still be written
        {".page.html.tmp-Held01", 120, true, true},   // a writer holds it
        {".page.html.tmp-short", 120, false, true},   // not our naming
        {".page.html.tmp-ab.def", 120, false, true},  // not our naming
        {".other.html.tmp-Ab3xYz", 120, false, true}, // another file's
        {"page.html.tmp-Ab3xYz", 120, false, true},   // not hidden: not ours
    };
    std::vector<int> held;
    for (const Left& l : left) {
        WriteFile(dir.file(l.name), std::string(1000, 'x'));
        age(dir.file(l.name), l.ageSeconds);
        if (l.held) {
            held.push_back(::open(dir.file(l.name).c_str(), O_RDONLY));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    writeDocument(dir.file("page.html"), "new");
    for (const Left& l : left)
        EXPECT_EQ(fs::exists(dir.file(l.name)), l.stays) << l.name;
    EXPECT_EQ(ReadFile(dir.file("page.html")), "new");
    for (int fd : held)
        ::close(fd);
}
