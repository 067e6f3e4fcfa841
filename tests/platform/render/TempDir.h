// TempDir.h -- a fresh scratch folder per test for the file-based render tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ph::test {

// Makes <tmp>/ph_render_<test name>_<pid> on construction and removes it on destruction.
class TempDir {
public:
    // The name joins suite, test and process id, so test processes running side by side get
    // separate folders. current_test_info() is null when no test is running, so construct this
    // only inside a test or its fixture, and once per test, since a second instance would get the
    // same path and empty it.
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn one folder
        // into nested ones.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_path = std::filesystem::temp_directory_path() /
                 ("ph_render_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& file) const { return (m_path / file).string(); }
    const std::filesystem::path& Root() const { return m_path; }

    void Write(const std::string& file, const std::string& bytes) const {
        std::filesystem::create_directories((m_path / file).parent_path());
        std::ofstream out(m_path / file, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

private:
    std::filesystem::path m_path;
};

}  // namespace ph::test
