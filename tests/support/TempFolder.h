#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Testing
{
// A folder made with mkdtemp under the system temp folder, removed with its contents at the end.
class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "kestrune-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        if (!_path.empty()) std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};
} // namespace Testing
