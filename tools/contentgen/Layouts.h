// The effect and animation layouts (".csb", our JSON layout format) and the particle files
// they use, built from small timelines in code.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

struct TextFile {
    std::string path;  // in the content tree
    std::string text;
};

// Every layout and particle file, rendered to text.
std::vector<TextFile> effectFiles();
// The dialog layouts under "dialog/" (DialogLayouts.cpp); effectFiles includes them.
std::vector<TextFile> dialogFiles();
// The layouts of the dialogs around the map (MenuDialogLayouts.cpp); effectFiles includes them.
std::vector<TextFile> menuDialogFiles();
bool writeTextFiles(const std::string& dir, const std::vector<TextFile>& files);

}  // namespace contentgen
