// TempDir.h -- a fresh directory per test for queue files, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ph::test {

// Creates an empty directory named after the running test and the process id, and deletes it on
// destruction. Two instances alive in one test would share the same path, so use one per test.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name =
            std::string("ph-") + (info ? info->name() : "test") + "-" + std::to_string(::getpid());
        m_path = std::filesystem::temp_directory_path() / name;
        // Clears leftovers of an earlier run that had the same process id.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace ph::test
