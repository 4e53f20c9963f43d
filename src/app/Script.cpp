#include "app/Script.h"

#include <map>
#include <sstream>

namespace app {

namespace {

// Where "swipe left" and friends start: the middle of the board.
constexpr engine::Vec2 kBoardCentre{320, 560};
constexpr float kSwipeLength = 160;
constexpr int kSwipeFrames = 6;

const std::map<std::string, engine::Key> kKeys = {
    {"left", engine::Key::Left},   {"right", engine::Key::Right}, {"up", engine::Key::Up},
    {"down", engine::Key::Down},   {"escape", engine::Key::Escape}, {"w", engine::Key::W},
    {"a", engine::Key::A},         {"s", engine::Key::S},         {"d", engine::Key::D},
    {"enter", engine::Key::Enter}, {"space", engine::Key::Space},
};

const std::map<std::string, engine::Vec2> kDirections = {
    {"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, -1}}, {"down", {0, 1}},
};

bool ReadNumber(std::istringstream& in, float& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

bool ReadCount(std::istringstream& in, int& out)
{
    float v = 0;
    if (!ReadNumber(in, v) || v < 0 || v != float(int(v)))
        return false;
    out = int(v);
    return true;
}

std::string Rest(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    const auto a = rest.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto b = rest.find_last_not_of(" \t\r");
    return rest.substr(a, b - a + 1);
}

} // namespace

std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& error)
{
    Script script;
    script.file = file;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (const auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word))
            continue;
        ScriptCommand c;
        c.line = lineNo;
        if (word == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!ReadCount(in, c.frames))
                return fail("wait wants a number of frames, as in 'wait 30'");
        } else if (word == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (!ReadNumber(in, c.from.x) || !ReadNumber(in, c.from.y))
                return fail("tap wants X Y in design pixels from the top-left, as in 'tap 320 900'");
        } else if (word == "swipe") {
            c.kind = ScriptCommand::Kind::Swipe;
            c.frames = kSwipeFrames;
            std::string first;
            const auto start = in.tellg();
            in >> first;
            if (auto d = kDirections.find(first); d != kDirections.end()) {
                c.from = kBoardCentre;
                c.to = kBoardCentre + d->second * kSwipeLength;
            } else {
                in.clear();
                in.seekg(start);
                if (!ReadNumber(in, c.from.x) || !ReadNumber(in, c.from.y) || !ReadNumber(in, c.to.x) ||
                    !ReadNumber(in, c.to.y))
                    return fail("swipe wants left, right, up, down or X1 Y1 X2 Y2 [FRAMES]");
                std::string more;
                if (in >> more) {
                    std::istringstream n(more);
                    if (!ReadCount(n, c.frames) || c.frames < 1)
                        return fail("swipe's FRAMES must be a whole number of at least 1");
                }
            }
        } else if (word == "key") {
            c.kind = ScriptCommand::Kind::Key;
            std::string name;
            in >> name;
            auto k = kKeys.find(name);
            if (k == kKeys.end())
                return fail("unknown key '" + name + "' (keys: left right up down escape w a s d enter space)");
            c.key = k->second;
        } else if (word == "press" || word == "answer") {
            c.kind = word == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Answer;
            c.text = Rest(in);
            if (c.text.empty())
                return fail(word + " wants a button name, as in '" + word + (word == "press" ? " START'" : " Yes'"));
            script.commands.push_back(c);
            continue;
        } else if (word == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = Rest(in);
            if (c.text.empty())
                return fail("screenshot wants a file name");
            script.commands.push_back(c);
            continue;
        } else if (word == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + word + "' (commands: wait tap swipe key press answer screenshot quit)");
        }
        std::string extra;
        if (in >> extra)
            return fail("unexpected '" + extra + "' after the command");
        script.commands.push_back(c);
    }
    return script;
}

} // namespace app
