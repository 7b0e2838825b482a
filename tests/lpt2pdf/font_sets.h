// The fonts a renderer under test draws with: a directory of its own holding links to just the
// faces of one set, so that what a test sees does not depend on the fonts of the machine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lpt2pdf/render_cairo.h"
#include "tests/support.h"

namespace font_sets {

struct FontSet {
    const char* name;
    std::vector<const char*> files;  // in lpt2pdf::kDejaVuDir
};

// Every face lpt2pdf prefers (fonts-dejavu-core with fonts-dejavu-extra).
inline const FontSet kAllFaces{"AllFaces",
                               {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
                                "DejaVuSansMono-BoldOblique.ttf"}};
// What fonts-dejavu-core alone installs.
inline const FontSet kCoreOnly{"CoreOnly", {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}};
// The regular face and nothing else.
inline const FontSet kRegularOnly{"RegularOnly", {"DejaVuSansMono.ttf"}};

// Makes dir/fonts-NAME with the set's faces and returns its path. Fails the test when the
// machine lacks one of them: `./suite test` installs them all.
inline std::string fontDir(const testing_support::TempDir& dir, const FontSet& set) {
    namespace fs = std::filesystem;
    fs::path fonts = dir.path / (std::string("fonts-") + set.name);
    fs::create_directories(fonts);
    for (const char* file : set.files) {
        fs::path face = fs::path(lpt2pdf::kDejaVuDir) / file;
        EXPECT_TRUE(fs::exists(face)) << face << " is missing: install fonts-dejavu-core and "
                                      << "fonts-dejavu-extra";
        std::error_code ignored;
        fs::create_symlink(face, fonts / file, ignored);
    }
    return fonts.string();
}

}  // namespace font_sets
