#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the game's pictures, clips, sounds and texts are when no setting names a folder.
// Nothing of the machine that built the game is compiled in, only the install's layout: an
// installed copy looks in its data folder relative to its own (../share/tilehaven from bin/,
// wherever the tree was installed or moved to), and a copy in a build tree looks in the
// assets/ link the build puts beside it.
class AssetLocation {
public:
    // Whether `folder` holds svg/, anim/, audio/ and lang/.
    static bool Holds(const std::string& folder);
    // The folders looked in for a program in `programFolder`, in order.
    static std::vector<std::string> Candidates(const std::string& programFolder);
    // The first candidate that holds the assets; empty when none does.
    static std::string Find(const std::string& programFolder);
    // The folder of the running program, symbolic links resolved; empty when the system
    // cannot say.
    static std::string ProgramFolder();
};

} // namespace platform
