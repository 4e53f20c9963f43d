/*
 * Reads an input script as text and turns it into a list of typed commands, one for each line that
 * holds a command. LoadScript reads the file under a size limit and hands the text to ParseScript,
 * which splits it into lines, drops `#` comments, picks a branch by the first word and checks each
 * value there. The small helpers share one string stream per line, so each call takes up where the
 * last one stopped. The first bad line ends the parse with a message and no script, so a caller
 * never gets half a list.
 */
#include "app/Script.h"

#include "platform/InputText.h"
#include "core/Config.h"

#include <fstream>
#include <map>
#include <sstream>

namespace app {

namespace {

// Where "swipe left" and friends start: the middle of the board.
constexpr engine::Vec2 kBoardCentre{320, 560};
constexpr float kSwipeLength = 160;
// A swipe is a press, this many moves, and a release: 8 frames in all.
constexpr int kSwipeFrames = 6;
constexpr float kScreenWidth = 640;
constexpr float kScreenHeight = 1136;
constexpr long long kMaxWaitFrames = 216000; // an hour at 60 frames a second
constexpr long long kMaxSwipeFrames = 600;
constexpr size_t kMaxNameLength = 80;  // so that any message quoting one stays short
constexpr size_t kMaxFileLength = 4096; // PATH_MAX
constexpr long long kMaxTile = Config::MAX_NUM;

// Y grows downwards here, as in the script's own coordinates, so "up" is -1.
const std::map<std::string, engine::Vec2> kDirections = {
    {"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, -1}}, {"down", {0, 1}},
};

// The next word, or "" at the end of the line.
std::string Word(std::istringstream& in)
{
    // Once the line is used up, further calls keep returning "", so callers can ask for a fixed
    // number of words without testing for the end first.
    std::string word;
    in >> word;
    return word;
}

// Reads the next word as a decimal number in [0, max]; `bad` gets the word when it is not.
bool ReadCoordinate(std::istringstream& in, float max, float& out, std::string& bad)
{
    const std::string word = Word(in);
    const auto v = platform::InputText::Decimal(word, 0, max);
    if (!v) {
        bad = word;
        return false;
    }
    // `out` is written only when the word passes, and a missing word leaves `bad` empty, which Got
    // reports as missing.
    out = float(*v);
    return true;
}

// The tail of an error message. An empty word means the line ended too soon, so that is said
// instead of quoting nothing.
std::string Got(const std::string& word)
{
    return word.empty() ? "; it is missing" : "; got " + platform::InputText::Quote(word);
}

// Takes what is left of the line with its inner spaces, for names and files of several words. The
// trailing `\r` of a CRLF line goes too: " New Game \r" gives "New Game".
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

// The bytes are read as unsigned so that those of UTF-8 text, 0x80 and up, do not turn negative
// and pass for control characters. A tab inside the text does count as one.
bool HasControl(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

std::optional<Script> LoadScript(const std::string& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::string text;
    char chunk[64 * 1024];
    // The last, short chunk makes read() fail although it delivered bytes, so gcount() decides
    // whether there is still something to append.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, size_t(in.gcount()));
        // Tested after each chunk, so an endless input is given up at most one chunk past the
        // limit.
        if (text.size() > MAX_SCRIPT_BYTES) {
            error = file + ": a script holds at most " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB (" +
                    std::to_string(MAX_SCRIPT_BYTES) + " bytes); this one is longer";
            return std::nullopt;
        }
    }
    // Reaching the end of the file also stops the loop with a failed stream; only bad() tells a
    // real read error from that.
    if (in.bad()) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return ParseScript(file, text, error);
}

// Each branch fills a fresh command and falls through to the check for extra words at the bottom,
// except those that take the rest of the line, which store their command themselves. A text
// without commands gives a valid, empty script.
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& error)
{
    Script script;
    script.file = file;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    using platform::InputText;
    // Returns nullopt so that a branch can set the message and leave with a single `return
    // fail(...)`.
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        ++lineNo;
        if (raw.size() > MAX_SCRIPT_LINE_BYTES)
            return fail("the line is " + std::to_string(raw.size()) + " bytes long; a script line holds at most " +
                        std::to_string(MAX_SCRIPT_LINE_BYTES));
        // The cut comes before the words are read, so a button or file name cannot contain `#`
        // either.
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
            const std::string n = Word(in);
            const auto frames = InputText::Whole(n, 0, kMaxWaitFrames);
            if (!frames)
                return fail("wait wants a whole number of frames from 0 to " + std::to_string(kMaxWaitFrames) +
                            ", as in 'wait 30'" + Got(n));
            // Zero is allowed and costs no frame: the runner goes straight on to the next command.
            c.frames = int(*frames);
        } else if (word == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            std::string bad;
            // The `||` stops at the first bad coordinate, so `bad` holds the word that was
            // refused.
            if (!ReadCoordinate(in, kScreenWidth, c.from.x, bad) || !ReadCoordinate(in, kScreenHeight, c.from.y, bad))
                return fail("tap wants X from 0 to 640 and Y from 0 to 1136 in design pixels from the top-left, "
                            "as in 'tap 320 900'" + Got(bad));
        } else if (word == "swipe") {
            c.kind = ScriptCommand::Kind::Swipe;
            c.frames = kSwipeFrames;
            std::string first;
            // The position is kept because the first word may be a direction or already X1.
            const auto start = in.tellg();
            in >> first;
            if (auto d = kDirections.find(first); d != kDirections.end()) {
                c.from = kBoardCentre;
                // "swipe left" runs from (320, 560) to (160, 560).
                c.to = kBoardCentre + d->second * kSwipeLength;
            } else {
                // Seeking does nothing on a failed stream, as after a bare "swipe", so the flags
                // are cleared first.
                in.clear();
                in.seekg(start);
                std::string bad;
                if (!ReadCoordinate(in, kScreenWidth, c.from.x, bad) ||
                    !ReadCoordinate(in, kScreenHeight, c.from.y, bad) ||
                    !ReadCoordinate(in, kScreenWidth, c.to.x, bad) || !ReadCoordinate(in, kScreenHeight, c.to.y, bad))
                    return fail("swipe wants left, right, up, down or X1 Y1 X2 Y2 [FRAMES], with X from 0 to 640 "
                                "and Y from 0 to 1136" + Got(bad));
                if (const std::string more = Word(in); !more.empty()) {
                    // At least 1, because the runner divides by the frame count.
                    const auto frames = InputText::Whole(more, 1, kMaxSwipeFrames);
                    if (!frames)
                        return fail("swipe's FRAMES must be a whole number from 1 to " +
                                    std::to_string(kMaxSwipeFrames) + Got(more));
                    c.frames = int(*frames);
                }
            }
        } else if (word == "key") {
            c.kind = ScriptCommand::Kind::Key;
            std::string name;
            in >> name;
            // Tested before the game's key names, since these two travel as SDL events and not
            // through the engine's input.
            if (name == "f11" || name == "alt+enter") { // the window's, not the game's
                c.kind = ScriptCommand::Kind::WindowKey;
                c.text = name;
            } else if (const auto key = engine::KeyNamed(name)) {
                c.key = *key;
            } else {
                return fail("unknown key " + InputText::Quote(name) +
                    " (keys: left right up down escape w a s d enter space tab shift+tab f11 alt+enter)");
            }
        } else if (word == "pad") {
            c.kind = ScriptCommand::Kind::Pad;
            std::string name;
            in >> name;
            const auto button = engine::PadButtonNamed(name);
            if (!button)
                return fail(
                    "unknown pad button " + InputText::Quote(name) + " (pad buttons: a b start up down left right)");
            c.pad = *button;
        } else if (word == "press" || word == "answer") {
            c.kind = word == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Answer;
            c.text = Rest(in);
            if (c.text.empty() || c.text.size() > kMaxNameLength || HasControl(c.text))
                return fail(word + " wants a button name of at most " + std::to_string(kMaxNameLength) +
                            " characters, as in '" + word + (word == "press" ? " START'" : " Yes'") +
                            (c.text.empty() ? "" : Got(c.text)));
            // Rest has used up the line, so the check for extra words is skipped.
            script.commands.push_back(c);
            continue;
        } else if (word == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = Rest(in);
            if (c.text.empty() || c.text.size() > kMaxFileLength || HasControl(c.text))
                return fail("screenshot wants a file name of at most " + std::to_string(kMaxFileLength) +
                            " characters" + (c.text.empty() ? std::string() : Got(c.text)));
            script.commands.push_back(c);
            continue;
        } else if (word == "board") {
            c.kind = ScriptCommand::Kind::Board;
            for (size_t i = 0; i < c.cells.size(); ++i) {
                const std::string v = Word(in);
                const auto n = InputText::Whole(v, 0, kMaxTile);
                // A power of two has a single bit set, so n & (n - 1) is 0: 8 & 7 is 0, while 6 &
                // 5 is 4 and refused. 1 would pass that test, hence the separate lower bound of 2.
                if (!n || (*n != 0 && (*n < 2 || (*n & (*n - 1)) != 0)))
                    return fail("board wants 16 tiles row by row from the top-left, each 0 (empty) or a power "
                                "of two from 2 to " + std::to_string(kMaxTile) + ", as in 'board 2 0 0 0 ...'; tile " +
                                std::to_string(i + 1) + Got(v));
                c.cells[i] = int(*n);
            }
        } else if (word == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command " + InputText::Quote(word) +
                " (commands: wait tap swipe key pad press answer screenshot board quit)");
        }
        // Catches values too many, such as "wait 30 40", instead of dropping them silently.
        std::string extra;
        if (in >> extra)
            return fail("unexpected " + InputText::Quote(extra) + " after the command");
        script.commands.push_back(c);
    }
    return script;
}

} // namespace app
