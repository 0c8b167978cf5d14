/*
 * Reads a board and a script of commands from a stream, runs the commands against the board rules
 * and gathers the answers in one string. The Probe constructor keeps the significant lines with
 * their numbers, ReadBoard consumes the size and the rows, ReadCommands turns the rest into
 * checked Command records, and Execute plays them in order. They share board_, so ReadBoard has to
 * come first, and a clear changes what later commands see. A fault travels up as an InputError,
 * and RunBoardProbe then drops the gathered answers.
 */
#include "probe/BoardProbe.h"

#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/rules/Board.h"
#include "board/rules/BoardText.h"
#include "board/rules/Gravity.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"

namespace pawpath {
namespace {

constexpr int kMaxProbeSide = 100;

// The number is the 1-based position in the raw input, so errors point at the line the user sees
// even after skipped lines.
struct Line {
    int number = 0;
    std::string text;
};

// A fault of the input, told with the line it stands on.
struct InputError {
    int line;
    std::string what;
};

// Every blank the tokenizer splits on, so a line it finds no token in is a skipped line.
constexpr const char* kBlanks = " \t\n\v\f\r";

// Leading blanks are passed over first, so an indented "#" also makes a comment line.
bool IsSkipped(const std::string& text) {
    const auto first = text.find_first_not_of(kBlanks);
    return first == std::string::npos || text[first] == '#';
}

// A run of blanks separates as one, so no token is empty. A line that IsSkipped let through yields
// at least one token.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// The whole token must be a number that fits an int: "-1" parses, while "12x", "1.5", "+5" and an
// overflowing value give nullopt.
std::optional<int> ParseInt(const std::string& token) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc{} || ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

std::string Point(CellPos p) { return std::to_string(p.Row) + "," + std::to_string(p.Column); }

struct Command {
    int line = 0;
    std::string name;
    std::vector<int> args;
};

// argc counts the arguments without the command's name.
struct CommandShape {
    const char* name;
    const char* usage;  // the arguments, for the error text
    std::size_t argc;
};

// Execute compares against these same names and treats whatever is left as print, so a command
// added here needs its own branch there.
constexpr CommandShape kCommands[] = {
    {"connect", "r1 c1 r2 c2", 4}, {"pairs", "", 0}, {"hint", "", 0},
    {"stuck", "", 0},              {"clear", "r1 c1 r2 c2 L", 5}, {"print", "", 0},
};

class Probe {
public:
    explicit Probe(std::istream& input) {
        int number = 0;
        for (std::string text; std::getline(input, text);) {
            ++number;
            // Only significant lines are stored: the size is at index 0, the board rows follow,
            // then the commands.
            if (!IsSkipped(text)) lines_.push_back({number, text});
        }
        lastLine_ = number;
    }

    // Reads the board and every command, then runs them; the answers go to `out` only when the
    // whole input was sound.
    std::optional<InputError> Run(std::string& out) {
        // Every command is parsed before the first one runs. A fault found while running can leave
        // earlier answers in `out`, which the caller must discard.
        if (auto error = ReadBoard()) return error;
        if (auto error = ReadCommands()) return error;
        for (const Command& command : commands_) {
            if (auto error = Execute(command, out)) return error;
        }
        return std::nullopt;
    }

private:
    std::optional<InputError> ReadBoard() {
        if (lines_.empty()) return InputError{lastLine_ + 1, "the input is empty, expected \"R C\""};
        const Line& size = lines_[0];
        const auto tokens = Tokens(size.text);
        std::optional<int> rows, cols;
        // With any other token count both values stay empty and fall into the same error as an
        // unreadable number.
        if (tokens.size() == 2) {
            rows = ParseInt(tokens[0]);
            cols = ParseInt(tokens[1]);
        }
        if (!rows || !cols) return InputError{size.number, "expected the board size \"R C\""};
        if (*rows < 1 || *cols < 1 || *rows > kMaxProbeSide || *cols > kMaxProbeSide) {
            return InputError{size.number, "board size " + std::to_string(*rows) + " x " +
                                               std::to_string(*cols) + ", expected 1 to " +
                                               std::to_string(kMaxProbeSide) + " on each side"};
        }
        board_ = Board(*rows, *cols);
        for (int r = 0; r < *rows; ++r) {
            // Row r sits one past the size line. With 3 rows they take indices 1 to 3, and
            // ReadCommands starts at 4.
            const std::size_t at = 1 + static_cast<std::size_t>(r);
            if (at >= lines_.size()) {
                return InputError{lastLine_ + 1, "the input ends after " + std::to_string(r) +
                                                     " of " + std::to_string(*rows) + " board rows"};
            }
            // ParseBoardRow fills row r of board_ and answers with an empty string when the row is
            // sound.
            const std::string fault = ParseBoardRow(lines_[at].text, r, board_);
            if (!fault.empty()) return InputError{lines_[at].number, fault};
        }
        return std::nullopt;
    }

    std::optional<InputError> ReadCommands() {
        for (std::size_t i = 1 + static_cast<std::size_t>(board_.Rows()); i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            const auto tokens = Tokens(line.text);
            const CommandShape* shape = nullptr;
            for (const CommandShape& known : kCommands) {
                // tokens[0] exists because the constructor stored no blank lines.
                if (tokens[0] == known.name) shape = &known;
            }
            if (!shape) return InputError{line.number, "unknown command \"" + tokens[0] + "\""};
            if (tokens.size() - 1 != shape->argc) {
                std::string want = shape->argc == 0 ? std::string("no arguments")
                                                    : std::string("\"") + shape->usage + "\"";
                return InputError{line.number, std::string(shape->name) + " takes " + want};
            }
            Command command{line.number, shape->name, {}};
            for (std::size_t t = 1; t < tokens.size(); ++t) {
                const auto value = ParseInt(tokens[t]);
                if (!value) {
                    return InputError{line.number, std::string(shape->name) + ": \"" + tokens[t] +
                                                       "\" is not a whole number"};
                }
                command.args.push_back(*value);
            }
            // Only what the board's size can settle is checked here. Whether a cell is empty has
            // to wait for Execute, since an earlier clear may change it.
            if (auto error = CheckCells(command)) return error;
            commands_.push_back(std::move(command));
        }
        return std::nullopt;
    }

    std::optional<InputError> CheckCells(const Command& command) const {
        // Commands with fewer than four arguments name no cells. From here on, indices 0 to 3
        // exist, and index 4 is read only for clear, whose shape demands five.
        if (command.args.size() < 4) return std::nullopt;
        const CellPos a{command.args[0], command.args[1]};
        const CellPos b{command.args[2], command.args[3]};
        for (const CellPos& p : {a, b}) {
            if (!board_.Contains(p)) {
                return Fault(command, "cell " + Point(p) + " is outside the " +
                                          std::to_string(board_.Rows()) + " x " +
                                          std::to_string(board_.Cols()) + " board");
            }
        }
        if (a == b) return Fault(command, "both cells are " + Point(a));
        if (command.name == "clear" && command.args[4] < 1) {
            return Fault(command, "level " + std::to_string(command.args[4]) + ", expected 1 or more");
        }
        return std::nullopt;
    }

    static InputError Fault(const Command& command, const std::string& what) {
        return InputError{command.line, command.name + ": " + what};
    }

    std::optional<InputError> Execute(const Command& command, std::string& out) {
        if (command.name == "connect") {
            const CellPos a{command.args[0], command.args[1]};
            const CellPos b{command.args[2], command.args[3]};
            for (const CellPos& p : {a, b}) {
                // Tested against the board as it stands now, after the clears that came before
                // this command.
                if (board_.IsEmpty(p)) return Fault(command, "cell " + Point(p) + " is empty");
            }
            out += Connect(a, b) + '\n';
        } else if (command.name == "pairs") {
            out += std::to_string(CountConnectablePairs()) + '\n';
        } else if (command.name == "hint") {
            const auto pair = PossiblePair(board_);
            out += pair ? Point(pair->first) + " " + Point(pair->second) + '\n' : "none\n";
        } else if (command.name == "stuck") {
            out += isGameGetStuck(board_) ? "yes\n" : "no\n";
        } else if (command.name == "clear") {
            const CellPos a{command.args[0], command.args[1]};
            const CellPos b{command.args[2], command.args[3]};
            // Clear does not ask whether the two cells hold equal animals or connect; it empties
            // them as told. Both are blanked before UpdateGrid slides the tiles, so neither tile
            // takes part in the move.
            board_.SetBlank(a);
            board_.SetBlank(b);
            UpdateGrid(board_, command.args[4], a, b);
            out += FormatBoard(board_);
        } else {
            out += FormatBoard(board_);
        }
        return std::nullopt;
    }

    std::string Connect(CellPos a, CellPos b) const {
        const ConnectResult result = checkConnect(board_, a, b);
        if (!result.Connected()) return "no";
        std::string answer = "yes " + std::to_string(result.bonus);
        const auto& p = result.path.points;
        switch (result.kind) {
            case ConnectKind::Line:
                // A straight connection is told by the outer two of its path points; the other
                // kinds print every point in path order.
                return answer + " line " + Point(p[0]) + " " + Point(p[3]);
            case ConnectKind::Rect:
                answer += " rect";
                break;
            default:
                answer += " u";
                break;
        }
        for (const CellPos& point : p) answer += " " + Point(point);
        return answer;
    }

    // Starting j after i counts each unordered pair once: 4 tiles give 6 comparisons. The animals
    // are compared first, so the costlier path check runs only for equal ones.
    int CountConnectablePairs() const {
        const std::vector<CellPos> tiles = board_.RemainingTiles();
        int count = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                if (board_.At(tiles[i]).AnimalIndex == board_.At(tiles[j]).AnimalIndex &&
                    checkConnect(board_, tiles[i], tiles[j]).Connected()) {
                    ++count;
                }
            }
        }
        return count;
    }

    std::vector<Line> lines_;
    int lastLine_ = 0;
    Board board_;
    std::vector<Command> commands_;
};

}  // namespace

// Answers reach `out` only after a full run without faults; otherwise one error line goes to `err`
// and `out` stays untouched.
int RunBoardProbe(std::istream& input, std::ostream& out, std::ostream& err) {
    Probe probe(input);
    std::string answers;
    if (const auto error = probe.Run(answers)) {
        err << "error: line " << error->line << ": " << error->what << '\n';
        return 2;
    }
    out << answers;
    out.flush();
    return 0;
}

}  // namespace pawpath
