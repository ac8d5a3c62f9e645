#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/FileLock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A read-modify-write of a counter in a file, as the page and settings writers do theirs.
void increment(const std::string& path) {
    pv::FileLock lock(path, "test");
    std::string text;
    int err = 0;
    int value = pv::TryReadFile(path, text, err) ? std::stoi(text) : 0;
    pv::WriteFileAtomically(path, std::to_string(value + 1), "test", pv::Durability::Unflushed,
                            pv::Replacing::Document);
}

} // namespace

// Each write replaces the file, so a waiter must lock the new file, not the one it waited on;
// and the first writers find no file at all. Every increment still counts.
TEST(FileLock, ReadModifyWritesOfOneFileAllSurvive) {
    pvtest::TempDir dir;
    for (const std::string& path : {dir.file("counter"), dir.file("link")}) {
        if (path == dir.file("link")) std::filesystem::create_symlink("counter", path);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 25; ++i)
                    increment(path);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(pvtest::ReadFile(dir.file("counter")), "400");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_EQ(pvtest::ListFolder(dir.path()), (std::vector<std::string>{"counter", "link"}));
}

TEST(FileLock, GivesUpAfterItsWaitNamingTheFile) {
    pvtest::TempDir dir;
    pvtest::WriteFile(dir.file("page.html"), "x");
    for (const std::string& held : {dir.file("page.html"), dir.file("new.html")}) {
        pv::FileLock holder(held, "test");
        try {
            pv::FileLock waiter(held, "page", 100ms);
            ADD_FAILURE() << held << " locked twice";
        } catch (const pv::DtcError& e) {
            EXPECT_EQ(e.description(),
                      "Cannot change \"" + held +
                          "\": another program has been changing it for 100 ms and still holds "
                          "its lock; try again when it has finished");
            EXPECT_EQ(e.source(), "page");
        }
    }
    // Let go, it is had at once; a file in a missing folder has nothing to lock (its write fails).
    pv::FileLock again(dir.file("page.html"), "test", 0ms);
    pv::FileLock nowhere(dir.file("no/such/folder/page.html"), "test", 0ms);
}
