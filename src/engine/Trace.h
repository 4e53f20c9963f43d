#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace engine {

// One JSON object per line for each game event (moves, new tiles, states, sounds,
// dialogs, coins). Closed by default: Emit then costs one branch.
class Trace {
public:
    bool Open(const std::string& path);
    bool IsOpen() const { return m_out.is_open(); }
    // Writes {"frame": N, "event": type, ...fields}.
    void Emit(const std::string& type, nlohmann::json fields = nlohmann::json::object());
    void SetFrame(unsigned long long frame) { m_frame = frame; }
    // Ends the file; false when some line did not reach it (a full disk, /dev/full). A
    // stream that failed once writes nothing more, so the one check at the end is enough.
    bool Close();

private:
    std::ofstream m_out;
    unsigned long long m_frame = 0;
};

} // namespace engine
