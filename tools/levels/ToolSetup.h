// What every level tool does before it plays: the content folders, a save store of its own that is
// removed afterwards (so playing never touches a player's progress), and the level file's text.
#pragma once

#include <string>

class ToolStore {
public:
    /// Opens a fresh store in the temporary folder, named after the process and `tag`.
    explicit ToolStore(const std::string& tag);
    /// Closes the store and removes its files.
    ~ToolStore();
    ToolStore(const ToolStore&) = delete;
    ToolStore& operator=(const ToolStore&) = delete;

private:
    std::string _path;
};

/// Points the game's file access at the source tree's content and the generated content.
void useBuiltInContent();

/// The whole text of `path`; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);

/// The game's own level file, "level/levels.json", from the content folders.
bool readShippedLevels(std::string& text);

/// Sends stderr to /dev/null while it lives: a headless board asks for images no tool loads.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};
