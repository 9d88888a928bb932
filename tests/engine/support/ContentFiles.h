// The game's content files of one kind, for tests that read every one of them through a new reader
// and an old one.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct ContentFile {
    std::filesystem::path path;
    std::string relative;  ///< from its content folder, as the game names it
};

/// Every file ending in `extension` (".plist") under the generated content, the authored content
/// and the test fixtures, in that order; a folder that does not exist adds none.
inline std::vector<ContentFile> contentFiles(const std::string& extension) {
    std::vector<ContentFile> files;
    for (const char* folder : {GLEAMORA_GENERATED_CONTENT, GLEAMORA_AUTHORED_CONTENT, GLEAMORA_TEST_FIXTURES}) {
        if (!std::filesystem::exists(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == extension)
                files.push_back({entry.path(), std::filesystem::relative(entry.path(), folder).string()});
    }
    return files;
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testsupport
