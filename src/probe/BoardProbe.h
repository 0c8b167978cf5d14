#pragma once
// The board probe: a board, then one command per line, each answered from the board's rules.
//
//   R C                      board size, then R lines of C tokens: "." or an animal index 0-36
//   connect r1 c1 r2 c2      "no" | "yes BONUS line|rect|u POINTS" (each point "r,c")
//   pairs                    how many unordered pairs of equal animals connect
//   hint                     "none" | the hint's two cells, partner first
//   stuck                    "yes" | "no"
//   clear r1 c1 r2 c2 L      empties both cells, slides as on level L, prints the board
//   print                    the board, R lines
//
// Blank lines and lines starting with "#" are skipped. The whole input is read and run before
// anything is written, so a fault anywhere gives only "error: line N: ..." on `err`.
#include <iosfwd>

namespace pawpath {

// Returns the exit code: 0, or 2 for a malformed board or command.
int RunBoardProbe(std::istream& input, std::ostream& out, std::ostream& err);

}  // namespace pawpath
