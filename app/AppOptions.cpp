/*
 * Turns the argument list into an AppOptions by walking it once from left to right, starting from
 * the struct's defaults. A repeated option overwrites its earlier value. The first error stops the
 * walk and gives nullopt with a message, and the options read so far are dropped. Nothing is
 * opened or checked on disk here, so a wrong file or scene name shows up only when the app runs.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace kesh::app {
namespace {

// The whole text must be the number: "12" passes, but "12x" stops before the end and fails. Empty
// text, a leading space or plus sign, and a value too large for T fail as well.
template <typename T>
bool ToNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Adjacent literals join into one constant string, so the pointer stays valid for the whole run
// and must not be freed. The text is kept by hand: a new option in ParseOptions needs its line
// here.
const char* UsageText() {
    return "usage: kesh [OPTION]...\n"
           "  --headless         open no window (also when no display can be opened)\n"
           "  --fast             run frames back to back instead of 60 a second (a frame\n"
           "                     still waits on a network transfer that is open)\n"
           "  --frames N         quit after N frames\n"
           "  --script FILE      drive the app with the commands in FILE\n"
           "  --data-dir DIR     prefs, saves and the analytics log (default ~/.local/share/kesh)\n"
           "  --settings FILE    JSON settings merged over the defaults (also KESH_SETTINGS)\n"
           "  --seed N           seed the random numbers\n"
           "  --scene NAME       start in scene NAME instead of Login (Gallery, PopupDemo, ...)\n"
           "  --help             print this and exit\n"
           "script commands, one a line (\"#\" starts a comment; quote an argument with spaces):\n"
           "  frames N                          let N frames pass\n"
           "  seconds S                         let S seconds of game time pass\n"
           "  tap PATH                          tap the middle of a node\n"
           "  drag PATH DX DY                   drag from a node by DX, DY pixels\n"
           "  type PATH TEXT                    type TEXT into an input field\n"
           "  key back                          press the back key\n"
           "  wait-scene NAME [TIMEOUT_S]       wait until scene NAME is loaded\n"
           "  wait-node PATH [TIMEOUT_S]        wait until an active node matches PATH\n"
           "  wait-gone PATH [TIMEOUT_S]        wait until no active node matches PATH\n"
           "  wait-text PATH TEXT [TIMEOUT_S]   wait until the node shows TEXT\n"
           "  expect-text PATH TEXT             fail unless the node shows TEXT\n"
           "  expect-scene NAME                 fail unless scene NAME is loaded\n"
           "  dump [PATH]                       print the node tree under PATH (all roots without)\n"
           "  screenshot FILE.png               write a picture of the screen\n"
           "  pause / resume                    the app goes to the background and comes back\n"
           "  match3-bot win|lose PATH|MOVES [TIMEOUT_S]\n"
           "                                    play the match-3 board until PATH shows, or MOVES moves\n"
           "  match3-board                      print the match-3 board's steps, score, targets and cells\n"
           "  quit                              stop the app\n"
           "PATH is a node path from a root (\"Canvas/hallMenu/BG\") or \"*/\" and a path suffix;\n"
           "timeouts default to 10 seconds; a failed command exits with status 1.\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It is taken as it stands: in "--scene --fast" the scene is named "--fast". At
        // the end of the list it sets the error and leaves i alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // A minus sign parses for an int, so negatives are refused separately. The default of
            // -1, run until quit, can thus be had only by leaving the option out, while "--frames
            // 0" is accepted.
            if (!ToNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number, not " + v;
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so "--help --bogus" is still an error.
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--settings") {
            if (!value(o.settings)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // Being unsigned, it needs no sign check: from_chars rejects "-1" by itself. The
            // largest seed is 4294967295, and one more is out of range.
            uint32_t seed = 0;
            if (!ToNumber(v, seed)) {
                error = "--seed needs a whole number, not " + v;
                return std::nullopt;
            }
            o.seed = seed;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace kesh::app
