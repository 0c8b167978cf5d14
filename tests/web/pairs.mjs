// The test's own look at a reported board: which two tiles a player could join, by the game's
// rule (the same animal, and a path of at most three straight segments through empty cells or
// the free border one cell wide around the board). Written apart from the game's path search so
// the test checks it rather than repeats it.

// tiles: [[row, col, animal, x, y], ...] of a rows x cols board.
export function findPair(rows, cols, tiles) {
  const occupied = new Set(tiles.map(([r, c]) => `${r},${c}`));
  for (let i = 0; i < tiles.length; ++i) {
    for (let j = i + 1; j < tiles.length; ++j) {
      if (tiles[i][2] !== tiles[j][2]) continue;
      if (connects(rows, cols, occupied, tiles[i], tiles[j])) return [tiles[i], tiles[j]];
    }
  }
  return null;
}

export function connects(rows, cols, occupied, [ar, ac], [br, bc]) {
  const free = (r, c) => r >= -1 && r <= rows && c >= -1 && c <= cols && !occupied.has(`${r},${c}`);
  const steps = [[1, 0], [-1, 0], [0, 1], [0, -1]];
  // Cells reachable with one more straight segment from any cell of `from`; true when b is.
  let layer = [[ar, ac]];
  const seen = new Set([`${ar},${ac}`]);
  for (let segment = 0; segment < 3; ++segment) {
    const next = [];
    for (const [r0, c0] of layer) {
      for (const [dr, dc] of steps) {
        for (let r = r0 + dr, c = c0 + dc; ; r += dr, c += dc) {
          if (r === br && c === bc) return true;
          if (!free(r, c)) break;
          const key = `${r},${c}`;
          if (!seen.has(key)) {
            seen.add(key);
            next.push([r, c]);
          }
        }
      }
    }
    layer = next;
  }
  return false;
}
