#include "base/DtcError.h"
#include "base/FileIo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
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

namespace {

// The type bits of what a path itself is (a link is a link).
mode_t kindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the process's umask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

} // namespace

// A device, a FIFO or a link to one is never replaced by a regular file: a document refuses it
// (naming what it is), an output streams into a device or a FIFO that is read, and a FIFO nobody
// reads is refused rather than waited on.
TEST(AtomicWrite, NeverRenamesOverWhatIsNotARegularFile) {
    pvtest::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_symlink(dir.file("fifo"), dir.file("to-fifo"));
    fs::create_symlink("/dev/null", dir.file("to-null"));
    fs::create_directories(dir.file("folder"));
    using R = pv::Replacing;
    struct Case {
        std::string file;
        R replacing;
        std::string message; // empty: written
    } cases[] = {
        {"fifo", R::Document, "\"" + dir.file("fifo") + "\": it is a FIFO (named pipe), not a regular file"},
        {"to-fifo", R::Document,
         "(a link to \"" + dir.file("fifo") + "\"): it is a FIFO (named pipe), not a regular file"},
        {"to-null", R::Document, "(a link to \"/dev/null\"): it is a character device, not a regular file"},
        {"fifo", R::AnyFile, "it is a FIFO (named pipe), not a regular file"},
        {"to-fifo", R::AnyFile, "it is a FIFO (named pipe), not a regular file"},
        {"to-null", R::Private, "it is a character device, not a regular file"},
        {"folder", R::Output, "it is a folder, not a regular file"},
        {"fifo", R::Output, "\"" + dir.file("fifo") + "\": it is a FIFO (named pipe) that no program reads"},
        {"to-fifo", R::Output, "it is a FIFO (named pipe) that no program reads"},
        {"to-null", R::Output, ""},
    };
    for (const Case& c : cases) {
        mode_t kind = kindOf(dir.file(c.file));
        std::string message = errorOf([&] {
            pv::WriteFileAtomically(dir.file(c.file), "new", "test", pv::Durability::Flushed, c.replacing);
        });
        if (c.message.empty())
            EXPECT_EQ(message, "(no error)") << c.file;
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(kindOf(dir.file(c.file)), kind) << c.file;
    }
    EXPECT_EQ(kindOf("/dev/null"), S_IFCHR);
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"fifo", "folder", "to-fifo", "to-null"}));

    // With a reader, an output goes into the FIFO as a stream.
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    pv::WriteFileAtomically(dir.file("to-fifo"), "streamed", "test", pv::Durability::Flushed, R::Output);
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_EQ(std::string(got), "streamed");
    ::close(reader);
    EXPECT_EQ(kindOf(dir.file("to-fifo")), S_IFLNK);
}

// /dev/stdout leads through /proc to whatever a program holds open as its output. Such a link is
// never replaced, nor the file it stands for renamed over: an output is added to that open file,
// as the shell's redirection wants; a document refuses it.
TEST(AtomicWrite, AnOutputThroughAnOpenFilesProcLinkGoesIntoThatFile) {
    pvtest::TempDir dir;
    WriteFile(dir.file("held.txt"), "before:");
    int held = ::open(dir.file("held.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(held, 0);
    const std::string procLink = "/proc/self/fd/" + std::to_string(held);
    fs::create_symlink(procLink, dir.file("stdout"));
    struct stat before {};
    ASSERT_EQ(::stat(dir.file("held.txt").c_str(), &before), 0);

    pv::WriteFileAtomically(dir.file("stdout"), "one,", "test", pv::Durability::Flushed,
                            pv::Replacing::Output);
    pv::WriteFileAtomically(procLink, "two", "test", pv::Durability::Flushed, pv::Replacing::Output);
    EXPECT_NE(errorOf([&] { writeDocument(dir.file("stdout"), "page"); }).find("leads through /proc"),
              std::string::npos);
    ::close(held);

    EXPECT_EQ(ReadFile(dir.file("held.txt")), "before:one,two");
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("held.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not another by its name";
    EXPECT_EQ(kindOf(dir.file("stdout")), S_IFLNK);
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"held.txt", "stdout"}));
}

// An output named through a link is written where the link leads; the link stays.
TEST(AtomicWrite, AnOutputIsWrittenThroughItsLinks) {
    pvtest::TempDir dir;
    WriteFile(dir.file("real.png"), "old");
    fs::create_symlink("real.png", dir.file("link.png"));
    fs::create_symlink("made.png", dir.file("dangling.png"));
    pv::WriteFileAtomically(dir.file("link.png"), "new", "test", pv::Durability::Unflushed,
                            pv::Replacing::Output);
    pv::WriteFileAtomically(dir.file("dangling.png"), "made", "test", pv::Durability::Unflushed,
                            pv::Replacing::Output);
    EXPECT_EQ(ReadFile(dir.file("real.png")), "new");
    EXPECT_EQ(ReadFile(dir.file("made.png")), "made");
    EXPECT_EQ(kindOf(dir.file("link.png")), S_IFLNK);
    EXPECT_EQ(kindOf(dir.file("dangling.png")), S_IFLNK);
}

// New files get what the umask leaves, as any program's new files; a file replaced keeps its mode
// whatever the umask; a private file is its owner's alone.
TEST(AtomicWrite, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    pvtest::TempDir dir;
    using R = pv::Replacing;
    struct Case {
        mode_t umask;
        R replacing;
        mode_t existing; // 0: a new file
        mode_t expected;
    } cases[] = {
        {077, R::Document, 0, 0600},   {022, R::Document, 0, 0644}, {002, R::AnyFile, 0, 0664},
        {077, R::Output, 0, 0600},     {027, R::AnyFile, 0, 0640},  {077, R::Document, 0664, 0664},
        {022, R::AnyFile, 0600, 0600}, {000, R::Private, 0, 0600},  {000, R::Private, 0644, 0600},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string file = dir.file("file" + std::to_string(++n));
        if (c.existing) {
            WriteFile(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), c.existing), 0);
        }
        {
            ScopedUmask mask(c.umask);
            pv::WriteFileAtomically(file, "new", "test", pv::Durability::Flushed, c.replacing);
        }
        EXPECT_EQ(modeOf(file), c.expected) << "case " << n;
        EXPECT_EQ(ReadFile(file), "new");
    }
}

namespace {

// A POSIX access ACL as the kernel keeps it in system.posix_acl_access: user::rw-, a named user
// with r--, group::r--, mask::r--, other::r--.
std::string aclWithNamedUser(uint32_t user) {
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 4, user}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 4, ~0u}};
    std::string blob("\x02\0\0\0", 4);
    blob.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return blob;
}

std::string attributeOf(const std::string& path, const char* name) {
    char value[256];
    ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "(none)" : std::string(value, static_cast<size_t>(n));
}

} // namespace

TEST(AtomicWrite, ReplacedFilesKeepTheirAclAndExtendedAttributes) {
    pvtest::TempDir dir;
    const std::string acl = aclWithNamedUser(4321);
    for (pv::Replacing replacing : {pv::Replacing::Document, pv::Replacing::AnyFile, pv::Replacing::Output}) {
        std::string file = dir.file("page" + std::to_string(int(replacing)) + ".html");
        WriteFile(file, "old");
        if (::setxattr(file.c_str(), "user.origin", "site", 4, 0) != 0 ||
            ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no extended attributes or ACLs here: " << std::strerror(errno);
        ASSERT_EQ(modeOf(file), 0644u);
        pv::WriteFileAtomically(file, "new", "test", pv::Durability::Flushed, replacing);
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(attributeOf(file, "user.origin"), "site");
        EXPECT_EQ(attributeOf(file, "system.posix_acl_access"), acl) << "the named user and the mask";
        EXPECT_EQ(modeOf(file), 0644u) << "group::r-- stays r--";
    }

    // A file without an ACL gets none from its folder's default ACL when it is replaced; a new
    // file gets what the folder gives it.
    std::string folder = dir.file("shared");
    fs::create_directories(folder);
    WriteFile(folder + "/plain.html", "old");
    if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no default ACLs here";
    writeDocument(folder + "/plain.html", "new");
    writeDocument(folder + "/new.html", "new");
    EXPECT_EQ(attributeOf(folder + "/plain.html", "system.posix_acl_access"), "(none)");
    EXPECT_EQ(attributeOf(folder + "/new.html", "system.posix_acl_access"), acl);
}

// A page or settings file that is not a regular file is refused at once, naming it and what it
// is: a FIFO is never opened to wait for a writer.
TEST(DocumentRead, RefusesWhatIsNotARegularFileWithoutWaiting) {
    pvtest::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.html").c_str(), 0644), 0);
    fs::create_symlink("fifo.html", dir.file("to-fifo.html"));
    fs::create_symlink("/dev/null", dir.file("to-null.html"));
    fs::create_directories(dir.file("folder.html"));
    struct Case {
        std::string file, message;
    } cases[] = {
        {"fifo.html", "it is a FIFO (named pipe), not a regular file"},
        {"to-fifo.html", "it is a FIFO (named pipe), not a regular file"},
        {"to-null.html", "it is a character device, not a regular file"},
        {"folder.html", "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::string message = errorOf([&] { pv::ReadDocumentIfPresent(dir.file(c.file), bytes, "test"); });
        EXPECT_EQ(message, "Cannot read \"" + dir.file(c.file) + "\": " + c.message);
        int err = 0;
        EXPECT_FALSE(pv::TryReadFile(dir.file(c.file), bytes, err, 1000, pv::FileKinds::RegularOnly))
            << c.file;
    }
    std::string bytes = "stale";
    EXPECT_FALSE(pv::ReadDocumentIfPresent(dir.file("missing.html"), bytes, "test"));
    WriteFile(dir.file("page.html"), "text");
    EXPECT_TRUE(pv::ReadDocumentIfPresent(dir.file("page.html"), bytes, "test"));
    EXPECT_EQ(bytes, "text");
}
